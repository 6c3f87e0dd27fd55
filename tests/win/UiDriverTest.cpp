// The UI driver against its test window program, which runs as a separate
// process as the client does in end-to-end tests. Most commands run in this
// process through the driver's command code; the driver program itself is run
// for its output encoding and exit codes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "uidriver/Commands.h"
#include "uidriver/ProcessFigures.h"

namespace dezor::uidriver {
namespace {

// The Chinese characters make title matching, command-line passing and error texts prove
// themselves on non-ASCII text. Tests pass the whole title, or a part of it after "~" as in
// "~driver".
const std::wstring kTitle = L"UI driver test 测试";

struct ProgramRun {
  DWORD exitCode = 0;
  std::string output;
  std::string error;
};

// Widens each char on its own without decoding, so the text must be ASCII; a two-byte UTF-8
// character would become two wide ones.
std::wstring Wide(const char* text) {
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Reads until ReadFile fails, which for an anonymous pipe happens once every write handle is
// closed. The caller must therefore close its own write end first, or the loop would wait forever.
std::string ReadAll(HANDLE pipe) {
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(pipe, buffer, sizeof(buffer), &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  return bytes;
}

// Takes the command line by value because CreateProcessW may write into that buffer. On success
// the caller owns both returned handles; on failure the structure stays zeroed, so callers test
// hProcess.
PROCESS_INFORMATION Start(const std::wstring& program, std::wstring commandLine,
                          STARTUPINFOW& startup, bool inheritHandles) {
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, inheritHandles, 0,
                      nullptr, nullptr, &startup, &process)) {
    // ADD_FAILURE records the failure without returning, which a function with a return value
    // needs; the ASSERT macros work only in void functions.
    ADD_FAILURE() << "cannot start the program, error " << GetLastError();
  }
  return process;
}

// Runs the driver program; its output is small enough for the pipes' buffers.
ProgramRun RunDriverProgram(const std::vector<std::wstring>& arguments) {
  const std::wstring program = Wide(DEZOR_UIDRIVER_EXE);
  std::wstring commandLine = L"\"" + program + L"\"";
  // The quotes keep an argument with spaces, such as the window title, in one piece. Nothing is
  // escaped, so an argument must not contain a quote or end in a backslash.
  for (const std::wstring& argument : arguments) commandLine += L" \"" + argument + L"\"";

  // Handles made with these attributes can be inherited, which the child needs for the write ends.
  // The read ends are then taken out of inheritance, so they stay with this process alone.
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  CreatePipe(&outRead, &outWrite, &inheritable, 0);
  CreatePipe(&errRead, &errWrite, &inheritable, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  const PROCESS_INFORMATION process = Start(program, commandLine, startup, true);
  // The child has its own copies by now. With these left open, ReadAll would never see the end of
  // the output, even after the child exits.
  CloseHandle(outWrite);
  CloseHandle(errWrite);

  ProgramRun run;
  run.output = ReadAll(outRead);
  run.error = ReadAll(errRead);
  CloseHandle(outRead);
  CloseHandle(errRead);
  // Without a process there is nothing to wait for or close, and Start has already recorded the
  // failure.
  if (process.hProcess != nullptr) {
    WaitForSingleObject(process.hProcess, 30000);
    // If the wait timed out, this yields STILL_ACTIVE (259), so a test that expects exit code 0
    // still fails.
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  return run;
}

// The first call measures and the second converts. The explicit length keeps a terminator out of
// the count: two Chinese characters of three bytes each give size 6. For an empty text both calls
// return 0 and the result is empty.
std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

std::string Describe(const std::vector<std::wstring>& arguments) {
  std::string text;
  for (const std::wstring& argument : arguments) text += Utf8(argument) + " ";
  return text;
}

// Runs a command that must succeed and returns its output.
std::wstring Drive(const std::vector<std::wstring>& arguments) {
  // EXPECT rather than ASSERT, since a value must be returned: after a failed command the test
  // goes on with whatever output there was.
  const CommandResult result = RunCommand(arguments);
  EXPECT_EQ(result.exitCode, 0) << Describe(arguments) << Utf8(result.error);
  return result.output;
}

// The test window program, started once for the suite.
class TestApp {
 public:
  void Start() {
    const std::wstring program = Wide(DEZOR_UIDRIVER_TESTAPP_EXE);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // The qualified name is needed because the member Start hides the namespace function of the
    // same name.
    process_ = uidriver::Start(program, L"\"" + program + L"\"", startup, false);
  }
  // True when the program ended by itself within the time.
  bool WaitForExit(DWORD timeoutMs) {
    // A program that was never started, or was already stopped, counts as not having ended. A
    // timeout of 0 only asks for the present state.
    return process_.hProcess != nullptr &&
           WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
  }
  void Stop() {
    // After a failed start or an earlier Stop the structure is all zero, so a repeated call does
    // nothing.
    if (process_.hProcess == nullptr) return;
    // Force is used only when the program is still running. TerminateProcess returns before the
    // process is gone, hence the wait that follows.
    if (!WaitForExit(0)) TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
  }

 private:
  PROCESS_INFORMATION process_{};
};

// All tests of this suite share one running program, so the edit text, selections and result label
// left by one test are still there for the next. Each test must set up what it depends on.
class UiDriverTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app_.Start();
    // Start returns before the new process has made its window, so no command may be sent until
    // this wait, of up to 20 s, has found it.
    const CommandResult waited = RunCommand({L"wait", L"~driver test", L"20000"});
    ASSERT_EQ(waited.exitCode, 0) << Utf8(waited.error);
  }
  static void TearDownTestSuite() { app_.Stop(); }

  // Waits until the program's result label shows `text`.
  static void ExpectResult(const std::wstring& text) {
    // Control 103 is the result label. The program updates it in its own process, so the text is
    // awaited for up to 10 s instead of read once. A label that already shows the text passes as
    // well.
    const CommandResult result = RunCommand({L"waittext", kTitle, L"103", text, L"10000"});
    EXPECT_EQ(result.exitCode, 0) << Utf8(result.error);
  }

  static TestApp app_;
};

TestApp UiDriverTest::app_;

TEST_F(UiDriverTest, WritesReadsAndClicksControlsByIdOrCaption) {
  Drive({L"settext", kTitle, L"101", L"héllo 测试"});
  EXPECT_EQ(Drive({L"text", kTitle, L"101"}), L"héllo 测试\n");
  Drive({L"click", kTitle, L"=Copy"});  // the button's caption is "&Copy"
  ExpectResult(L"héllo 测试");
  // The id may be given in hexadecimal: 0x67 is 6 * 16 + 7 = 103, the result label that Copy has
  // just filled.
  EXPECT_EQ(Drive({L"text", L"~driver", L"0x67"}), L"héllo 测试\n");
}

TEST_F(UiDriverTest, SelectionCheckMenuAndEnterReachTheProgram) {
  struct Case {
    std::vector<std::wstring> command;
    std::wstring result;
  };
  // The order matters, as each row starts from the state the previous one left: "up" moves from
  // item 1 to 0 and "down" back to 1. Setting the edit text does not touch the label, so that row
  // still expects "menu 200"; the Enter row then reports the text.
  const Case cases[] = {
      {{L"select", kTitle, L"104", L"1"}, L"selected 1"},
      {{L"key", kTitle, L"104", L"up"}, L"selected 0"},
      {{L"key", kTitle, L"104", L"down"}, L"selected 1"},
      {{L"check", kTitle, L"105", L"1"}, L"checked 1"},
      {{L"check", kTitle, L"=Remember", L"0"}, L"checked 0"},
      {{L"menu", kTitle, L"200"}, L"menu 200"},
      {{L"settext", kTitle, L"101", L"line 7"}, L"menu 200"},
      {{L"key", kTitle, L"101", L"enter"}, L"enter line 7"},
  };
  for (const Case& c : cases) {
    Drive(c.command);
    ExpectResult(c.result);
  }
  // The command sets a state rather than toggling it.
  EXPECT_EQ(Drive({L"check", kTitle, L"105", L"0"}), L"");  // already unchecked: nothing to do
}

// Two list boxes of the window carry id 109; the hidden one comes first.
TEST_F(UiDriverTest, SelectChoosesARowOfTheShownListBoxAsAClickDoes) {
  // One line per row, top row first; the line's position, counted from 0, is the index that
  // "select" takes.
  EXPECT_EQ(Drive({L"rows", kTitle, L"109"}),
            L"魔兽世界 · 电信一区\n英雄联盟 · 艾欧尼亚\n穿越火线 · 电信一区\n");
  // Row 1 comes before row 0 so that each step changes both the selection and the label, and a
  // step without effect cannot pass on an old text.
  Drive({L"select", kTitle, L"109", L"1"});
  ExpectResult(L"list 1 英雄联盟 · 艾欧尼亚");
  Drive({L"select", kTitle, L"109", L"0"});
  ExpectResult(L"list 0 魔兽世界 · 电信一区");
  Drive({L"key", kTitle, L"109", L"down"});  // the keyboard reaches the same list
  ExpectResult(L"list 1 英雄联盟 · 艾欧尼亚");
}

TEST_F(UiDriverTest, AHotKeyPressReachesTheWindowUnderItsAtomsIdentifier) {
  // F9 is 0x78, END 0x23.
  Drive({L"hotkey", kTitle, L"DezorUiDriverTestHotKey", L"F9"});
  // The program reports the virtual key in decimal: 0x78 is 7 * 16 + 8 = 120, and 0x23 is 2 * 16 +
  // 3 = 35.
  ExpectResult(L"hot key 120 modifiers 0");
  Drive({L"hotkey", kTitle, L"DezorUiDriverTestHotKey", L"END"});
  ExpectResult(L"hot key 35 modifiers 0");
}

TEST_F(UiDriverTest, MessageBoxOpenedByAClickIsReadAndAnswered) {
  for (const std::wstring answer : {L"yes", L"no"}) {
    // The click must return while the box is still open, because the commands that read and answer
    // it come later from this same thread.
    Drive({L"click", kTitle, L"=Ask"});
    // The box carries the window's title; only the box has message text.
    EXPECT_EQ(Drive({L"msgbox", kTitle}), L"Continue?\n");
    Drive({L"answer", kTitle, answer});
    ExpectResult(L"answer " + answer);
  }
}

// A program too busy to answer messages (its thread held for 3 s, as a loaded
// machine can hold it) still has its window found by the title, so a command
// on the window is not refused for it and a window is not taken for gone.
TEST_F(UiDriverTest, ABusyProgramsWindowIsStillFoundByItsTitle) {
  // The event is named so that both processes can reach it, and made before the menu command so
  // that it exists when the program gets busy. Manual reset keeps it signalled once set.
  const HANDLE busy = CreateEventW(nullptr, TRUE, FALSE, L"DezorUiDriverTestBusy");
  ASSERT_NE(busy, nullptr);
  Drive({L"menu", kTitle, L"201"});
  ASSERT_EQ(WaitForSingleObject(busy, 10000), WAIT_OBJECT_0);
  // A timeout of 0 leaves no time to retry, so the window must be found while the program's thread
  // is held.
  const CommandResult found = RunCommand({L"wait", kTitle, L"0"});
  EXPECT_EQ(found.exitCode, 0) << Utf8(found.error);
  const CommandResult stays = RunCommand({L"gone", kTitle, L"0"});
  EXPECT_EQ(stays.exitCode, kCommandFailed);
  CloseHandle(busy);
  // Waiting for the end of the hold also gives the next test a program that answers again.
  ExpectResult(L"busy over");
}

TEST_F(UiDriverTest, TreeListsControlsWithTheirState) {
  Drive({L"settext", kTitle, L"101", L"two\nlines"});
  const std::wstring tree = Drive({L"tree", kTitle});
  // Each control takes one line with tab-separated fields. The line break in the edit text must
  // therefore come out as a backslash and an "n", or it would split the line in two.
  EXPECT_NE(tree.find(L"101\tEdit\t\"two\\nlines\"\tvisible\tenabled\t10,10,210,32\n"),
            std::wstring::npos)
      << Utf8(tree);
  EXPECT_NE(tree.find(L"107\tButton\t\"Hidden\"\thidden\tdisabled\t"), std::wstring::npos)
      << Utf8(tree);
}

TEST_F(UiDriverTest, FailuresSayWhatIsMissing) {
  struct Case {
    std::vector<std::wstring> command;
    int exitCode;
    std::wstring error;
  };
  // kUsageError stands for arguments that are wrong in themselves, such as the key F25, and
  // kCommandFailed for well-formed commands the window cannot satisfy, such as item 5 of the combo
  // box. Control 107 is both hidden and disabled, and the expected message names "disabled".
  const Case cases[] = {
      {{L"text", L"No such window", L"101"}, kCommandFailed, L"no visible window titled"},
      {{L"text", kTitle, L"999"}, kCommandFailed, L"no control 999"},
      {{L"click", kTitle, L"107"}, kCommandFailed, L"disabled"},
      {{L"click", kTitle, L"108"}, kCommandFailed, L"hidden"},
      // A control of the wrong kind, as a wrong id in a script finds it.
      {{L"click", kTitle, L"103"}, kCommandFailed, L"103 is a Static, not a button"},
      {{L"check", kTitle, L"101", L"1"}, kCommandFailed, L"not a button"},
      {{L"select", kTitle, L"105", L"0"}, kCommandFailed, L"105 is a Button, not a combo box"},
      {{L"settext", kTitle, L"102", L"x"}, kCommandFailed, L"not an edit box"},
      {{L"select", kTitle, L"104", L"5"}, kCommandFailed, L"the combo box has no item 5"},
      {{L"select", kTitle, L"109", L"3"}, kCommandFailed, L"the list box has no item 3"},
      {{L"select", kTitle, L"103", L"0"}, kCommandFailed,
       L"103 is a Static, not a combo box or a list box"},
      {{L"wait", L"No such window", L"100"}, kCommandFailed, L"after 100 ms"},
      {{L"waittext", kTitle, L"999", L"x", L"300"}, kCommandFailed,
       L"no control 999 in window \"" + kTitle + L"\" after 300 ms"},
      {{L"gone", kTitle, L"100"}, kCommandFailed, L"still there"},
      {{L"close", L"No such window"}, kCommandFailed, L"no visible window titled \"No such window\""},
      {{L"text", kTitle, L"abc"}, kUsageError, L"not a control id"},
      {{L"key", kTitle, L"101", L"f5"}, kUsageError, L"enter"},
      {{L"hotkey", kTitle, L"NoSuchHotKeyAtom", L"F9"}, kCommandFailed, L"no global atom"},
      {{L"hotkey", kTitle, L"DezorUiDriverTestHotKey", L"F25"}, kUsageError, L"F1 to F24"},
      {{L"answer", kTitle, L"maybe"}, kUsageError, L"ok, yes or no"},
      {{L"click", kTitle}, kUsageError, L"usage: click"},
      {{L"press", kTitle}, kUsageError, L"unknown command"},
      {{}, kUsageError, L"commands"},
  };
  for (const Case& c : cases) {
    const CommandResult result = RunCommand(c.command);
    EXPECT_EQ(result.exitCode, c.exitCode) << Describe(c.command);
    // Only a part of the message is compared, so its remaining wording may change freely.
    EXPECT_NE(result.error.find(c.error), std::wstring::npos)
        << Describe(c.command) << "-> " << Utf8(result.error);
  }
}

TEST_F(UiDriverTest, DriverProgramPrintsUtf8AndExitsWithTheResult) {
  // Two separate driver runs set and read the text, so it has to pass through the command line,
  // the window and the output pipe.
  const ProgramRun set = RunDriverProgram({L"settext", kTitle, L"101", L"线路 ok"});
  EXPECT_EQ(set.exitCode, 0u) << set.error;
  const ProgramRun text = RunDriverProgram({L"text", kTitle, L"101"});
  EXPECT_EQ(text.exitCode, 0u) << text.error;
  // Three UTF-8 bytes for each of the two characters. The exact comparison also rules out a
  // carriage return before the line break.
  EXPECT_EQ(text.output, "\xE7\xBA\xBF\xE8\xB7\xAF ok\n");
  const ProgramRun missing = RunDriverProgram({L"text", kTitle, L"999"});
  EXPECT_EQ(missing.exitCode, static_cast<DWORD>(kCommandFailed));
  EXPECT_EQ(missing.output, "");
  // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(missing.error.rfind("dezor-uidriver: no control 999", 0), 0u) << missing.error;
}

TEST_F(UiDriverTest, ProcessFiguresAreReadForTheWindowsProgram) {
  const std::wstring line = Drive({L"process", kTitle});
  unsigned long long handles = 0, threads = 0, privateBytes = 0, workingSet = 0;
  // swscanf stops at the first mismatch, so a result of 4 means that all labels and numbers were
  // there in this order.
  ASSERT_EQ(swscanf(line.c_str(), L"handles=%llu threads=%llu privatebytes=%llu workingset=%llu", &handles,
                    &threads, &privateBytes, &workingSet),
            4)
      << Utf8(line);
  EXPECT_GT(handles, 0u);
  EXPECT_GE(threads, 1u);
  EXPECT_GT(privateBytes, 0u);
  EXPECT_GT(workingSet, 0u);
}

// Keeps a thread alive until the event is set. The 10 s limit ends it even if a failed assertion
// leaves the test before SetEvent.
DWORD WINAPI WaitForStop(void* stop) { return WaitForSingleObject(static_cast<HANDLE>(stop), 10000); }

// The figures follow what the process takes: handles, a thread and committed
// memory taken by this process show in the figures of its own window.
TEST(UiDriverProcessFiguresTest, HandlesThreadsAndMemoryTakenShowInTheFigures) {
  // The window is never shown; it only leads FiguresOfWindowProcess back to this process.
  const HWND window = CreateWindowExW(0, L"STATIC", L"figures", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  std::wstring error;
  const std::optional<ProcessFigures> before = FiguresOfWindowProcess(window, error);
  ASSERT_TRUE(before) << Utf8(error);

  constexpr int kEvents = 40;
  std::vector<HANDLE> events;
  for (int i = 0; i < kEvents; ++i) events.push_back(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, &WaitForStop, stop, 0, nullptr);
  constexpr SIZE_T kMemory = 64u << 20;
  void* memory = VirtualAlloc(nullptr, kMemory, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  ASSERT_NE(memory, nullptr);
  std::memset(memory, 1, kMemory);  // used, not only committed

  const std::optional<ProcessFigures> after = FiguresOfWindowProcess(window, error);
  ASSERT_TRUE(after) << Utf8(error);
  // The test really adds 42 handles: 40 events, the stop event and the thread. Asking for 40
  // leaves a little room for handles closed elsewhere in the process meanwhile.
  EXPECT_GE(after->handles, before->handles + kEvents);
  EXPECT_GE(after->threads, before->threads + 1);
  EXPECT_GE(after->privateBytes, before->privateBytes + kMemory);

  VirtualFree(memory, 0, MEM_RELEASE);
  // Set before the wait, so the thread ends at once instead of after its own 10 s limit.
  SetEvent(stop);
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  CloseHandle(stop);
  for (HANDLE event : events) CloseHandle(event);
  DestroyWindow(window);
}

TEST(UiDriverCloseTest, CloseEndsTheProgramAndGoneSeesItGo) {
  // Uses a program of its own, as closing the shared one would break the other suite. Google Test
  // finishes one suite before the next, so only one window carries kTitle here.
  TestApp app;
  app.Start();
  ASSERT_EQ(RunCommand({L"wait", kTitle, L"20000"}).exitCode, 0);
  EXPECT_EQ(RunCommand({L"close", kTitle}).exitCode, 0);
  EXPECT_EQ(RunCommand({L"gone", kTitle, L"10000"}).exitCode, 0);
  // A vanished window does not prove that the process ended, so that is checked separately.
  EXPECT_TRUE(app.WaitForExit(10000));
  // The program has normally exited by now, so Stop only releases the handles.
  app.Stop();
}

}  // namespace
}  // namespace dezor::uidriver
