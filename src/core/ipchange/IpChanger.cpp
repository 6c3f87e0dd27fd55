#include "core/ipchange/IpChanger.h"

#include <exception>

#include "core/base/FailureText.h"
#include "core/ipchange/IpChangeTexts.h"

namespace dezor {

namespace {

constexpr std::string_view kLogArea = "ipchange";
constexpr std::uint32_t kAutoChangeDelayMs = 1000;
constexpr std::uint32_t kOneKeyDelayMs = 2000;
constexpr std::uint32_t kCacheDelayMs = 1000;
constexpr std::uint32_t kConnectDelayMs = 2000;
constexpr std::uint32_t kLockoutExtraMs = 12000;

Text Ascii(std::string_view text) { return Text(text.begin(), text.end()); }

}  // namespace

void IpChanger::autochangelineTimer() {
  const ConnectionOptions& options = parts_.session.Options;
  if (options.AutoChangeEnabled != Switch::On) return;
  Note("autochangeline", u"automatic change");
  parts_.window.ShowChangeStatus(kChangeStartsStatus.In(parts_.localizer));
  if (!Wait("autochangeline", kAutoChangeDelayMs, parts_.connection.Machine().Ticket())) return;
  const std::optional<AttemptTicket> ticket = Disconnect("autochangeline");
  if (!ticket) return;
  if (options.AutoChangeClearsCache == Switch::On && !ClearCache("autochangeline", *ticket)) return;
  ChangeToNextLine(parts_.session.CurrentLineNode, *ticket);
}

void IpChanger::onechangelineClick() {
  if (parts_.onechangetime.Enabled()) {
    Note("onechangeline", u"refused: the last change was too recent");
    parts_.window.ShowWarning(kTooFrequentMessage.In(parts_.localizer));
    return;
  }
  const ConnectionOptions& options = parts_.session.Options;
  if (options.HotKeyEnabled == Switch::On) {
    Note("onechangeline", u"one-key change");
    parts_.window.ShowChangeStatus(kChangeStartsStatus.In(parts_.localizer));
    const AttemptTicket before = parts_.connection.Machine().Ticket();
    if (Wait("onechangeline", kOneKeyDelayMs, before)) {
      if (options.HotKeyClearsCache == Switch::On && !ClearCache("onechangeline", before)) {
        // The change ends here, and without a lockout: nothing was changed.
        return;
      }
      parts_.window.FocusLineTree();
      Session& session = parts_.session;
      session.CurrentLineNode = parts_.window.Lines().Focused();
      session.SelectedLineNode = session.CurrentLineNode;
      if (const std::optional<AttemptTicket> ticket = Disconnect("onechangeline")) {
        ChangeToNextLine(session.CurrentLineNode, *ticket);
      }
    }
  }
  parts_.onechangetime.SetEnabled(true);
}

void IpChanger::onechangetimeTimer() {
  DelayWithMessages(parts_.loop, kLockoutExtraMs);
  parts_.onechangetime.SetEnabled(false);
}

void IpChanger::ChangeToNextLine(std::optional<LineNodeId> start, AttemptTicket ticket) {
  try {
    const LineTree& tree = parts_.window.Lines();
    if (tree.Size() == 1) {
      if (!Wait("ChangeToNextLine", kConnectDelayMs, ticket)) return;
      Note("ChangeToNextLine", u"one line: the same line again");
      parts_.connection.btn_conn2Click();
      return;
    }
    std::optional<LineNodeId> next = start ? tree.Next(*start) : std::nullopt;
    if (!next) next = tree.First();
    if (!next) {
      Note("ChangeToNextLine", u"no line to change to", LogLevel::Warning);
      return;
    }
    Session& session = parts_.session;
    session.CurrentLineNode = next;
    session.SelectedLineNode = next;
    parts_.window.FocusLine(*next);
    const ps* line = tree.Find(*next);
    parts_.window.SelectLine(line != nullptr ? TextView(line->name) : TextView());
    if (!Wait("ChangeToNextLine", kConnectDelayMs, ticket)) return;
    Note("ChangeToNextLine", u"next line " + (line != nullptr ? line->name : Text()));
    parts_.connection.btn_conn2Click();
  } catch (...) {
    // The line stays disconnected until the next tick, hot key or command.
    Note("ChangeToNextLine", u"ended by " + DescribeFailure(std::current_exception()),
         LogLevel::Warning);
  }
}

bool IpChanger::ClearCache(std::string_view handler, AttemptTicket ticket) {
  parts_.window.ShowChangeStatus(kCacheClearingStatus.In(parts_.localizer));
  if (!Wait(handler, kCacheDelayMs, ticket)) return false;
  if (!parts_.browserData.ClearIeCookies() || !parts_.browserData.ClearIeCache()) {
    Note(handler, u"clearing the browser's cookies and cache broke off: the change ends",
         LogLevel::Warning);
    return false;
  }
  return true;
}

std::optional<AttemptTicket> IpChanger::Disconnect(std::string_view handler) {
  const ConnectionStateMachine& machine = parts_.connection.Machine();
  const std::uint64_t attempt = machine.Attempt();
  parts_.connection.btn_disconn2Click();
  if (machine.Attempt() != attempt || machine.Phase() != ConnectionPhase::Idle) {
    Note(handler, u"a connect began during the disconnect: it decides");
    return std::nullopt;
  }
  return machine.Ticket();
}

bool IpChanger::Wait(std::string_view handler, std::uint32_t ms, AttemptTicket ticket) {
  DelayWithMessages(parts_.loop, ms);
  if (parts_.connection.Machine().Holds(ticket)) return true;
  Note(handler, u"a newer command took over during the wait: this change stops");
  return false;
}

void IpChanger::Note(std::string_view handler, TextView what, LogLevel level) {
  parts_.log.Write(level, kLogArea, Ascii(handler) + u": " + Text(what));
}

}  // namespace dezor
