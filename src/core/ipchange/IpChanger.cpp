/*
 * Moves the connection on to the next line of the tree, started by a timer tick, a kick or the
 * one-key click. Each start leads through a status, a wait, the disconnect and, if set, the
 * clearing of browser data to ChangeToNextLine, which picks a row, waits and connects. A ticket
 * from the connection's state machine travels along, and Wait ends the change once a newer command
 * has made that ticket stale. Disconnect hands out a fresh ticket for the steps after it. armed_
 * and lockedOut_ carry over from one change to the next.
 */
#include "core/ipchange/IpChanger.h"

#include <exception>

#include "core/base/FailureText.h"
#include "core/base/TimerInterval.h"
#include "core/ipchange/IpChangeTexts.h"

namespace dezor {

namespace {

constexpr std::string_view kLogArea = "ipchange";
// An automatic change that clears the cache spends 1000 + 1000 + 2000 = 4000 ms in its waits, a
// one-key change that does so 2000 + 1000 + 2000 = 5000 ms. A kick adds 1000 ms in front.
constexpr std::uint32_t kAutoChangeDelayMs = 1000;
constexpr std::uint32_t kOneKeyDelayMs = 2000;
constexpr std::uint32_t kCacheDelayMs = 1000;
constexpr std::uint32_t kConnectDelayMs = 2000;
constexpr std::uint32_t kLockoutExtraMs = 12000;
constexpr std::uint32_t kKickDelayMs = 1000;

Text Ascii(std::string_view text) { return Text(text.begin(), text.end()); }

}  // namespace

void IpChanger::autochangelineTimer() {
  const ConnectionOptions& options = parts_.session.Options;
  if (options.AutoChangeEnabled != Switch::On || Closing("autochangeline")) return;
  Note("autochangeline", u"automatic change");
  parts_.window.ShowChangeStatus(kChangeStartsStatus.In(parts_.localizer));
  if (!Wait("autochangeline", kAutoChangeDelayMs, parts_.connection.Machine().Commands())) return;
  const std::optional<CommandTicket> ticket = Disconnect("autochangeline");
  if (!ticket) return;
  if (options.AutoChangeClearsCache == Switch::On && !ClearCache("autochangeline", *ticket)) return;
  ChangeToNextLine(parts_.session.CurrentLineNode, *ticket);
}

void IpChanger::onechangelineClick() {
  if (Closing("onechangeline")) return;
  if (lockedOut_) {
    Note("onechangeline", u"refused: the last change was too recent");
    parts_.window.ShowWarning(kTooFrequentMessage.In(parts_.localizer));
    return;
  }
  const ConnectionOptions& options = parts_.session.Options;
  if (options.HotKeyEnabled == Switch::On) {
    Note("onechangeline", u"one-key change");
    parts_.window.ShowChangeStatus(kChangeStartsStatus.In(parts_.localizer));
    // Taken before the first wait and used again for the cache step, so a command during either
    // wait ends the change before the changer's own disconnect.
    const CommandTicket before = parts_.connection.Machine().Commands();
    if (Wait("onechangeline", kOneKeyDelayMs, before)) {
      if (options.HotKeyClearsCache == Switch::On && !ClearCache("onechangeline", before)) {
        // The change ends here, and without a lockout: nothing was changed.
        return;
      }
      parts_.window.FocusLineTree();
      Session& session = parts_.session;
      // Without a focused row (a line chosen in the line box) the change goes
      // on from the line used last.
      if (const std::optional<LineNodeId> focused = parts_.window.Lines().Focused()) {
        session.CurrentLineNode = focused;
      }
      session.SelectedLineNode = session.CurrentLineNode;
      if (const std::optional<CommandTicket> ticket = Disconnect("onechangeline")) {
        ChangeToNextLine(session.CurrentLineNode, *ticket);
      }
    }
  }
  // Reached also when the hot key is off or a newer command ended the change during the first wait
  // or the disconnect. The lockout lasts one interval of onechangetime plus the 12 seconds its
  // tick adds.
  lockedOut_ = true;
  parts_.onechangetime.SetEnabled(true);
}

// lockedOut_ stays true through the wait, which processes events, so a click during those 12
// seconds is still refused.
void IpChanger::onechangetimeTimer() {
  DelayWithMessages(parts_.loop, kLockoutExtraMs);
  lockedOut_ = false;
  parts_.onechangetime.SetEnabled(false);
}

// None means there is nothing to schedule: the change is off, no seconds are set, or they lie
// below the lowest. With a lowest of 30, a setting of 29 gives none, while 30 goes on to
// IntervalOfSeconds.
std::optional<std::uint32_t> IpChanger::AutoChangeInterval() const {
  const ConnectionOptions& options = parts_.session.Options;
  const std::optional<int> seconds = options.AutoChangeSeconds;
  if (options.AutoChangeEnabled != Switch::On || !seconds) return std::nullopt;
  if (*seconds < kLowestAutoChangeSeconds) return std::nullopt;
  return IntervalOfSeconds(*seconds, 10000);
}

void IpChanger::SetScheduleRunning(bool running) {
  parts_.autochangeline.SetEnabled(running);
}

void IpChanger::Arm() {
  // No interval (none read, or not a number): the change keeps its schedule.
  const std::optional<std::uint32_t> interval = AutoChangeInterval();
  if (!interval) return;
  parts_.autochangeline.SetInterval(*interval);
  armed_ = true;
  SetScheduleRunning(true);
}

// A Kick in the middle of its wait looks at armed_ afterwards; with the timer disabled but armed_
// still true, it would start the schedule again.
void IpChanger::Stop() {
  armed_ = false;
  SetScheduleRunning(false);
}

void IpChanger::Close() {
  Stop();
  lockedOut_ = false;
  parts_.onechangetime.SetEnabled(false);
}

void IpChanger::Kick() {
  if (!armed_ || !AutoChangeInterval()) return;
  SetScheduleRunning(false);
  const ConnectionStateMachine& machine = parts_.connection.Machine();
  const CommandTicket ticket = machine.Commands();
  DelayWithMessages(parts_.loop, kKickDelayMs);
  if (!armed_) {
    Note("KickAutoChange", u"the schedule was stopped during the wait: no change");
    return;
  }
  // The settings may have changed during the wait.
  if (const std::optional<std::uint32_t> interval = AutoChangeInterval()) {
    parts_.autochangeline.SetInterval(*interval);
  }
  if (machine.NoCommandSince(ticket)) {
    Note("KickAutoChange", u"moving on to the next line");
    autochangelineTimer();
  } else {
    // The user connected, or another change did, meanwhile; that decides.
    Note("KickAutoChange", u"another command ran during the wait: no change");
  }
  // Checked once more, since the change above has waits of its own in which Stop may have run.
  if (armed_) SetScheduleRunning(true);
}

void IpChanger::ChangeToNextLine(std::optional<LineNodeId> start, CommandTicket ticket) {
  // A failure is kept inside this method, so a one-key change still reaches its lockout and a kick
  // still resumes the schedule.
  try {
    const LineTree& tree = parts_.window.Lines();
    // A lone row is dialled again whatever the start is; the session's nodes and the selection
    // stay untouched.
    if (tree.Size() == 1) {
      if (!Wait("ChangeToNextLine", kConnectDelayMs, ticket)) return;
      Note("ChangeToNextLine", u"one line: the same line again");
      parts_.connection.btn_conn2Click();
      return;
    }
    // With rows A, B and C, a start of B gives C; C has no next row, so First gives A. An empty
    // tree yields none from both calls.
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

bool IpChanger::ClearCache(std::string_view handler, CommandTicket ticket) {
  parts_.window.ShowChangeStatus(kCacheClearingStatus.In(parts_.localizer));
  if (!Wait(handler, kCacheDelayMs, ticket)) return false;
  if (!parts_.browserData.ClearIeCookies() || !parts_.browserData.ClearIeCache()) {
    Note(handler, u"clearing the browser's cookies and cache broke off: the change ends",
         LogLevel::Warning);
    return false;
  }
  return true;
}

std::optional<CommandTicket> IpChanger::Disconnect(std::string_view handler) {
  const ConnectionStateMachine& machine = parts_.connection.Machine();
  const CommandTicket before = machine.Commands();
  parts_.connection.btn_disconn2Click();
  // The changer's own disconnect leaves the ticket valid, so a stale one means that another
  // command ran inside the call. A phase that is not settled ends the change in the same way.
  if (!machine.NoCommandSince(before) || !Settled(machine.Phase())) {
    Note(handler, u"a command ran during the disconnect: it decides");
    return std::nullopt;
  }
  return machine.Commands();
}

bool IpChanger::Closing(std::string_view handler) {
  if (!parts_.connection.Machine().Closed()) return false;
  Note(handler, u"the client is closing: no change");
  return true;
}

bool IpChanger::Wait(std::string_view handler, std::uint32_t ms, CommandTicket ticket) {
  DelayWithMessages(parts_.loop, ms);
  if (parts_.connection.Machine().NoCommandSince(ticket)) return true;
  Note(handler, u"a newer command took over during the wait: this change stops");
  return false;
}

void IpChanger::Note(std::string_view handler, TextView what, LogLevel level) {
  parts_.log.Write(level, kLogArea, Ascii(handler) + u": " + Text(what));
}

}  // namespace dezor
