#pragma once
// The diagnostics log in a file: "dezor.log" in the given folder (for the
// client %LOCALAPPDATA%\Dezor), UTF-8 lines of core/diagnostics/LogLineFormat
// with local time stamps. A new file starts with a UTF-8 byte-order mark, so
// that older editors read it as UTF-8 too.
//
// The file never grows past kRotateBytes: a line that would take it past is
// written to a fresh file after the current one has become "dezor.old.log";
// an older "dezor.old.log" is replaced, so one old file is kept.
//
// Writes are serialized by a lock, so any thread may write. The folder is
// created when missing. The file is opened for each line and closed again,
// shared for reading, writing and deletion, so the user can read, copy or
// delete it while the client runs. A failing write (disk full, no folder,
// access denied) is dropped silently: the log must never disturb the client.
#include <cstdint>
#include <mutex>

#include "core/ports/LogPort.h"

namespace dezor::win32 {

class Win32FileLog final : public LogPort {
 public:
  static constexpr std::uint64_t kRotateBytes = 1024 * 1024;

  // `folder` without a trailing backslash; an empty folder writes nothing.
  explicit Win32FileLog(Text folder);

  // %LOCALAPPDATA%\Dezor, or empty when the system does not say where the
  // local application data lives.
  static Text DefaultFolder();

  void Write(LogLevel level, std::string_view area, TextView message) override;
  // The folder + "\dezor.log".
  Text FilePath() const override { return path_; }
  // The folder + "\dezor.old.log".
  const Text& OldFilePath() const { return oldPath_; }

 private:
  void Append(const std::string& line);

  Text folder_;
  Text path_;
  Text oldPath_;
  std::mutex mutex_;
};

}  // namespace dezor::win32
