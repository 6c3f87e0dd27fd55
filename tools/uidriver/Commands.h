#pragma once
// The driver's commands: one command per invocation, on the windows of other
// programs. A command that acts on a control posts its messages, so that a
// modal box opened by the program in response cannot block the driver.
#include <string>
#include <vector>

namespace dezor::uidriver {

inline constexpr int kCommandFailed = 1;
inline constexpr int kUsageError = 2;

struct CommandResult {
  int exitCode = 0;
  std::wstring output;  // for standard output
  std::wstring error;   // for standard error
};

// `arguments` holds the command name and its arguments.
CommandResult RunCommand(const std::vector<std::wstring>& arguments);

// One line per command with its arguments.
std::wstring Usage();

}  // namespace dezor::uidriver
