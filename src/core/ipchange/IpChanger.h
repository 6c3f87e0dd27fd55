#pragma once
// The automatic and the one-key IP change: drop the current line and connect
// the next one of the line tree, at a fixed interval (`autochangeline`) or on
// the hot key (`onechangeline`, locked out for a while after each change by
// `onechangetime`), clearing the browser's cookies and cache on the way when
// the settings say so.
//
// Every wait processes events, so commands and timers run inside a change. A
// change holds the connection's attempt ticket across each wait and stops
// quietly when a command inside it began or ended an attempt (the user
// connected or disconnected, a drop was handled, another change took over).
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

class IpChanger {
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

 private:
  // The line after `start` in the tree's order (the first after the last, or
  // without a start), connected after two seconds; a one-row tree redials its
  // line.
  void ChangeToNextLine(std::optional<LineNodeId> start, AttemptTicket ticket);
  // The cookies and the cache; false when either broke off (the change ends)
  // or a command took over during its wait.
  bool ClearCache(std::string_view handler, AttemptTicket ticket);
  // The changer's disconnect; none when a connect began inside it (that
  // connect decides), otherwise the ticket that holds after it.
  std::optional<AttemptTicket> Disconnect(std::string_view handler);
  // Waits `ms` processing events; false, logged, when the ticket no longer holds.
  bool Wait(std::string_view handler, std::uint32_t ms, AttemptTicket ticket);
  void Note(std::string_view handler, TextView what, LogLevel level = LogLevel::Info);

  IpChangeParts parts_;
};

}  // namespace dezor
