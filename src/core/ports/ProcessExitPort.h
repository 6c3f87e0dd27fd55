#pragma once
// Ending the client's own process, the last act of the main window's close step.
namespace dezor {

class ProcessExitPort {
 public:
  virtual ~ProcessExitPort() = default;
  // Ends the process at once with `exitCode`: no worker thread is waited for and
  // nothing else of the program runs, so a probe blocked in a system call cannot
  // hold the process alive. The real adapter does not return; a simulated one
  // records the request and returns.
  virtual void ExitNow(int exitCode) = 0;
};

}  // namespace dezor
