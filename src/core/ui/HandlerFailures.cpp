/*
 * Decides what follows a failed handler: a log line, perhaps a box, then going on or ending the
 * process. Report is the way in and chooses by the main window's stage, while boxOpen_ and shown_
 * hold back repeated boxes. Log and ShowBox swallow exceptions from the calls they guard, so a
 * second failure there does not cut the path short.
 */
#include "core/ui/HandlerFailures.h"

#include "core/protocol/AccountMessages.h"
#include "core/ui/MessageBoxes.h"

namespace dezor {

namespace {

constexpr MessageTexts kKeepRunningMessage{
    u"程序发生内部错误，详细信息已写入日志。Dezor 将继续运行。",
    u"An internal error occurred; the details have been written to the log. Dezor keeps running."};
constexpr MessageTexts kLeavingMessage{
    u"程序发生内部错误，详细信息已写入日志。Dezor 将关闭。",
    u"An internal error occurred; the details have been written to the log. Dezor will close."};

}  // namespace

FailureResponse HandlerFailures::Report(std::string_view where, TextView cause) {
  const MainWindowStage stage = mainWindow_.State().stage;
  Log(where, cause);
  if (mainWindow_.State().exitCode) {
    // The close step has run and the process is ending: nothing to show.
    context_.loop.Terminate();
    return FailureResponse::Leave;
  }
  if (stage == MainWindowStage::Running) {
    // Place and cause together form the key, so the same cause in another window still gets its
    // own box.
    std::string key(where);
    key += '\n';
    key += TextToUtf8(cause);
    // boxOpen_ is tested first: a failure that arrives while a box is open is not entered in
    // shown_, and can still be shown when it happens again later.
    if (!boxOpen_ && shown_.insert(std::move(key)).second) {
      ShowBox(kKeepRunningMessage.In(context_.localizer));
    }
    return FailureResponse::KeepRunning;
  }
  if (!boxOpen_) ShowBox(kLeavingMessage.In(context_.localizer));
  Leave(stage);
  return FailureResponse::Leave;
}

void HandlerFailures::Log(std::string_view where, TextView cause) {
  try {
    context_.log.Write(LogLevel::Error, "failure",
                       Utf8ToText(where) + u" failed: " + Text(cause));
  } catch (...) {
    // Nothing more can be done about a log that fails.
  }
}

void HandlerFailures::ShowBox(TextView text) {
  boxOpen_ = true;
  try {
    ShowErrorBox(context_, text);
  } catch (...) {
    Log("failure box", u"could not be shown");
  }
  // Also reached after a failed box; left true, the flag would suppress every later one.
  boxOpen_ = false;
}

void HandlerFailures::Leave(MainWindowStage stage) {
  MainWindowState& state = mainWindow_.MutableState();
  if (stage == MainWindowStage::Starting && !state.exitCode) {
    // The close step undoes whatever the client has changed so far.
    try {
      mainWindow_.FormClose();
    } catch (...) {
      Log("close step", DescribeFailure(std::current_exception()));
    }
  }
  // Set after the close step, so this code replaces any exit code FormClose has set.
  state.exitCode = kFailureExitCode;
  context_.loop.Terminate();
}

}  // namespace dezor
