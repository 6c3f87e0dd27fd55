#pragma once
// The automatic and the one-key IP change: drop the current line and connect
// the next one of the line tree, at a fixed interval (`autochangeline`) or on
// the hot key (`onechangeline`, locked out for a while after each change by
// `onechangetime`), clearing the browser's cookies and cache on the way when
// the settings say so.
//
// Every wait processes events, so commands and timers run inside a change. A
// change holds the connection's command ticket across each wait and stops
// quietly when a command inside it began an attempt or the user disconnected
// (another change that connected counts); a watcher that cleaned up during
// the wait (a late error, a drop) does not stop it.
//
// Two schedules outlive the connection's phases and are the changer's own
// state: the automatic change (armed by the connect button, stopped only by
// the user's disconnect and the exit, paused during a kick) and the one-key
// change's lockout.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/ipchange/IpChangeWindow.h"
#include "core/l10n/Localizer.h"
#include "core/ports/BrowserDataPort.h"
#include "core/ports/EventLoop.h"
#include "core/ports/HotKeyPort.h"
#include "core/ports/LogPort.h"
#include "core/session/Session.h"
#include "core/vpn/AutoChangeSchedule.h"
#include "core/vpn/ConnectionEngine.h"

namespace dezor {

// The system parts the change works through; each must outlive the changer.
struct IpChangePorts {
  BrowserDataPort& browserData;
  HotKeyPort& hotKeys;
};

struct IpChangeParts {
  Session& session;
  const Localizer& localizer;
  EventLoop& loop;
  LogPort& log;
  Timer& autochangeline;
  Timer& onechangetime;
  BrowserDataPort& browserData;
  ConnectionEngine& connection;
  IpChangeWindow& window;
};

class IpChanger final : public AutoChangeSchedule {
 public:
  explicit IpChanger(IpChangeParts parts) : parts_(parts) {}

  // One automatic change per tick, while the automatic change is on: the
  // status, a second, the changer's disconnect, the cache (after it), then the
  // next line.
  void autochangelineTimer();
  // The one-key change (the hot key clicks it): refused while locked out;
  // with the hot key on, the status, two seconds, the cache (before the
  // disconnect), the tree's focused row as the current line, the disconnect and
  // the next line; then the lockout.
  void onechangelineClick();
  // The lockout's first tick: 12 more seconds, then it ends.
  void onechangetimeTimer();

  // The automatic change's schedule (AutoChangeSchedule).
  void Arm() override;
  void Stop() override;
  // With the schedule armed: it pauses, a second passes, and unless a
  // command ran meanwhile the change runs at once; the schedule then goes on
  // at its interval.
  void Kick() override;
  // The close step: the schedule and the lockout end.
  void Close();
  bool ScheduleArmed() const { return armed_; }
  bool LockedOut() const { return lockedOut_; }

 private:
  // The line after `start` in the tree's order (the first after the last, or
  // without a start), connected after two seconds; a one-row tree redials its
  // line.
  void ChangeToNextLine(std::optional<LineNodeId> start, CommandTicket ticket);
  // The cookies and the cache; false when either broke off (the change ends)
  // or a command took over during its wait.
  bool ClearCache(std::string_view handler, CommandTicket ticket);
  // The changer's disconnect; none when a connect began inside it (that
  // connect decides), otherwise the ticket that holds after it.
  std::optional<CommandTicket> Disconnect(std::string_view handler);
  // True, logged, once the close step has begun: no change starts then.
  bool Closing(std::string_view handler);
  // Waits `ms` processing events; false, logged, when a command ran meanwhile.
  bool Wait(std::string_view handler, std::uint32_t ms, CommandTicket ticket);
  // The interval of the automatic change, when it is on with one of 30 s or more.
  std::optional<std::uint32_t> AutoChangeInterval() const;
  void SetScheduleRunning(bool running);
  void Note(std::string_view handler, TextView what, LogLevel level = LogLevel::Info);

  IpChangeParts parts_;
  bool armed_ = false;
  bool lockedOut_ = false;
};

}  // namespace dezor
