#pragma once
// What the client does when one of its handlers fails: a window event, a
// timer tick or a posted task that ends in an exception of any type. The
// window layer catches it where the system called in, so it never unwinds
// through the system, and reports it here.
//
// Every failure is logged (area "failure", with where it happened and its
// cause). Then, by the main window's stage:
//   running   the client goes on: a box says that an internal error was
//             logged and that the client keeps running. While such a box is
//             open, and for a failure already shown once, only the log line
//             is written, so a failing timer cannot pile up boxes.
//   starting  (before the main window is up after an accepted login) the
//             client leaves cleanly: a box says so, the close step runs (it
//             undoes what the client changed), the process ends with
//             kFailureExitCode.
//   closing   (the close step itself failed) the client leaves at once with
//             kFailureExitCode after the box; the close step is not run again.
// A failure after the close step has finished is only logged.
#include <exception>
#include <set>
#include <string>
#include <string_view>

#include "core/base/FailureText.h"
#include "core/base/Text.h"
#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowModel.h"

namespace dezor {

inline constexpr int kFailureExitCode = 3;

enum class FailureResponse { KeepRunning, Leave };

class HandlerFailures {
 public:
  // Both must outlive this object.
  HandlerFailures(ClientContext& context, MainWindowModel& mainWindow)
      : context_(context), mainWindow_(mainWindow) {}
  HandlerFailures(const HandlerFailures&) = delete;
  HandlerFailures& operator=(const HandlerFailures&) = delete;

  // `where` names the window or "timer or task". Never throws.
  FailureResponse Report(std::string_view where, TextView cause);

 private:
  void Log(std::string_view where, TextView cause);
  void ShowBox(TextView text);
  void Leave(MainWindowStage stage);

  ClientContext& context_;
  MainWindowModel& mainWindow_;
  bool boxOpen_ = false;
  std::set<std::string> shown_;
};

}  // namespace dezor
