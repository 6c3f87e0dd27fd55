// The diagnostics log file under Wine: UTF-8 lines in a folder created on
// demand, rotation at 1 MB with one old file kept, lines from several threads
// kept whole, and a log whose folder cannot be made stays silent.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Win32FileLog.h"

namespace dezor::win32 {
namespace {

// Text holds 16-bit char16_t units and wchar_t is 16 bits wide on Windows, so the cast views the
// same UTF-16 text without a copy. The pointer dies with the string: a temporary may be passed
// only to a call in the same expression.
LPCWSTR Wide(const Text& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

// A missing file and an empty one both give an empty string. Sharing write access lets the open
// succeed while another handle is still writing the file.
std::string ReadAll(const Text& path) {
  HANDLE file = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string data;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) data.append(buffer, read);
  CloseHandle(file);
  return data;
}

bool Exists(const Text& path) { return GetFileAttributesW(Wide(path)) != INVALID_FILE_ATTRIBUTES; }

// Splits at CR LF only; a lone CR or LF stays inside its line. "a\r\nb" gives a and b, since an
// unterminated tail still counts, while "a\r\n" gives just a.
std::vector<std::string> Lines(const std::string& data) {
  std::vector<std::string> lines;
  // rfind with position 0 is a prefix test; the three bytes of the UTF-8 mark are skipped so that
  // they don't end up in the first line.
  std::size_t start = data.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (start < data.size()) {
    const std::size_t end = data.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(data.substr(start));
      break;
    }
    lines.push_back(data.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// A fresh folder under the temporary folder, two levels deep, not yet made.
class Win32FileLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // GetTempPathW returns a path that ends in a backslash. The process id keeps parallel test
    // programs apart, the tick count successive tests.
    const std::wstring base = std::wstring(temp) + L"dezor-log-test-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount());
    // Copied unit by unit, because wstring and Text have different character types.
    root_.assign(base.begin(), base.end());
    folder_ = root_ + u"\\Dezor";
  }
  // RemoveDirectoryW removes only empty folders, hence files first, then the inner folder, then
  // the root. Failures are ignored, as a test may not have created them all.
  void TearDown() override {
    for (const char16_t* name : {u"\\dezor.log", u"\\dezor.old.log"}) DeleteFileW(Wide(folder_ + name));
    RemoveDirectoryW(Wide(folder_));
    RemoveDirectoryW(Wide(root_));
  }

  Text root_;
  Text folder_;
};

TEST_F(Win32FileLogTest, WritesUtf8LinesIntoAFolderItCreates) {
  // A folder left from before would let the test pass without the log creating anything.
  ASSERT_FALSE(Exists(root_));
  Win32FileLog log(folder_);
  EXPECT_EQ(log.FilePath(), folder_ + u"\\dezor.log");
  log.Write(LogLevel::Info, "app", u"started 启动");
  // The CR and the LF each come out as one space, so a message cannot start a line of its own; the
  // check below expects two spaces before "forged".
  log.Write(LogLevel::Error, "window", u"第二行\r\nforged line");

  const std::string data = ReadAll(log.FilePath());
  ASSERT_EQ(data.rfind("\xEF\xBB\xBF", 0), 0u) << "a new file starts with the UTF-8 mark";
  EXPECT_EQ(data.find("\xEF\xBB\xBF", 3), std::string::npos) << "the mark is written once";
  const std::vector<std::string> lines = Lines(data);
  ASSERT_EQ(lines.size(), 2u);
  // The level is padded to five characters, so INFO is followed by two spaces and ERROR by one.
  EXPECT_NE(lines[0].find(" INFO  app: started \xE5\x90\xAF\xE5\x8A\xA8"), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find(" ERROR window: \xE7\xAC\xAC\xE4\xBA\x8C\xE8\xA1\x8C  forged line"),
            std::string::npos)
      << lines[1];
  EXPECT_EQ(lines[0][4], '-') << "the line starts with the date: " << lines[0];
}

TEST_F(Win32FileLogTest, RotatesAtOneMegabyteKeepingOneOldFile) {
  Win32FileLog log(folder_);
  // With 200 bytes of filler per line, the bound of 20000 lines means at least 4,000,000 bytes,
  // well past the limit.
  const Text filler(200, u'x');
  // Numbered lines until the first rotation has happened.
  int written = 0;
  while (!Exists(log.OldFilePath())) {
    log.Write(LogLevel::Info, "fill", u"#" + Utf8ToText(std::to_string(written++)) + u" " + filler);
    ASSERT_LT(written, 20000) << "no rotation after far more than 1 MB";
  }
  const std::string firstOld = ReadAll(log.OldFilePath());
  EXPECT_LE(firstOld.size(), Win32FileLog::kRotateBytes);
  // A line here takes 200 bytes of filler plus a short prefix, under 300 in all, so a file that
  // stops within 300 bytes of the limit had no room for the next line.
  EXPECT_GT(firstOld.size(), Win32FileLog::kRotateBytes - 300) << "rotated before it was full";
  const std::vector<std::string> oldLines = Lines(firstOld);
  ASSERT_FALSE(oldLines.empty());
  EXPECT_NE(oldLines.front().find("fill: #0 "), std::string::npos) << oldLines.front();
  const std::vector<std::string> current = Lines(ReadAll(log.FilePath()));
  // The loop ends right after the write that rotated, so the new file holds that line alone. Its
  // number is written - 1 because of the post-increment.
  ASSERT_EQ(current.size(), 1u) << "the line that did not fit starts the new file";
  EXPECT_NE(current[0].find("fill: #" + std::to_string(written - 1) + " "), std::string::npos);

  // A second rotation replaces the old file: the first lines are gone.
  const int firstRotation = written;
  // If the first rotation came with written at 4000, the old file holds #0 to #3998 and the new
  // one starts at #3999. It is full near #7998, so stopping at 8010 passes the second rotation but
  // stays far from a third.
  while (written < 2 * firstRotation + 10) {
    log.Write(LogLevel::Info, "fill", u"#" + Utf8ToText(std::to_string(written++)) + u" " + filler);
  }
  const std::string secondOld = ReadAll(log.OldFilePath());
  EXPECT_EQ(secondOld.find("fill: #0 "), std::string::npos);
  EXPECT_NE(secondOld.find("fill: #" + std::to_string(firstRotation - 1) + " "), std::string::npos);
  EXPECT_LE(ReadAll(log.FilePath()).size(), Win32FileLog::kRotateBytes);
  EXPECT_FALSE(Exists(folder_ + u"\\dezor.old.log.1"));
}

TEST_F(Win32FileLogTest, LinesFromSeveralThreadsStayWhole) {
  Win32FileLog log(folder_);
  constexpr int kThreads = 8;
  // 1600 short lines stay far below the rotation size, so one file must hold them all.
  constexpr int kLinesEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it; log by reference, which holds
    // because the threads are joined before it goes away.
    threads.emplace_back([&log, t] {
      for (int i = 0; i < kLinesEach; ++i) {
        log.Write(LogLevel::Warning, "probe",
                  u"worker " + Utf8ToText(std::to_string(t)) + u" line " +
                      Utf8ToText(std::to_string(i)) + u" end");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::vector<std::string> lines = Lines(ReadAll(log.FilePath()));
  // The count shows lost or split lines; the checks of each line's start and end show mixed ones.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
  for (const std::string& line : lines) {
    ASSERT_NE(line.find(" WARN  probe: worker "), std::string::npos) << line;
    ASSERT_EQ(line.substr(line.size() - 4), " end") << line;
  }
}

TEST_F(Win32FileLogTest, AFolderThatCannotBeMadeLeavesTheLogSilent) {
  // A file stands where the folder should be.
  ASSERT_TRUE(CreateDirectoryW(Wide(root_), nullptr));
  // Closed at once, so that the file's presence and not an open handle is what stops the folder
  // from being made.
  const HANDLE blocker = CreateFileW(Wide(folder_), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(blocker, INVALID_HANDLE_VALUE);
  CloseHandle(blocker);
  Win32FileLog log(folder_);
  log.Write(LogLevel::Info, "app", u"nowhere to go");
  EXPECT_FALSE(Exists(log.FilePath()));
  // TearDown removes folder_ only as a directory; this file would stay behind and keep root_ from
  // being removed.
  DeleteFileW(Wide(folder_));

  // An empty folder name gives an empty path. The last write has no check after it: it only has to
  // return.
  Win32FileLog none(u"");
  EXPECT_TRUE(none.FilePath().empty());
  none.Write(LogLevel::Info, "app", u"dropped");
}

TEST(Win32FileLogFolderTest, TheClientsFolderIsDezorUnderLocalAppData) {
  const Text folder = Win32FileLog::DefaultFolder();
  ASSERT_FALSE(folder.empty());
  // Six is the length of "\Dezor"; a longer text keeps the subtractions from wrapping and leaves a
  // parent to look at.
  ASSERT_GT(folder.size(), 6u);
  EXPECT_EQ(folder.substr(folder.size() - 6), u"\\Dezor");
  // The parent is the user's local application data folder, which exists.
  const Text parent = folder.substr(0, folder.size() - 6);
  const DWORD attributes = GetFileAttributesW(Wide(parent));
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << TextToUtf8(parent);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_NE(TextToUtf8(parent).find("Local"), std::string::npos) << TextToUtf8(parent);
}

}  // namespace
}  // namespace dezor::win32
