#pragma once
// What runs and what the window offers in each phase of the connection: one
// table, applied by PhaseDrive on entry to a phase. No other code starts or
// stops these watchers or enables these controls.
//
// Three facts the phase alone does not give are named in the table where
// they count: whether the dial used credentials the server issued (the status
// report and the account check run only for those), how the last attempt
// ended (a dial failure and a drop leave the route type locked, every other
// end unlocks it), and whether a connection came up since the user last
// disconnected (the drop watcher keeps looking, and the game box stays
// locked, from then on).
#include <array>
#include <cstddef>
#include <string_view>

#include "core/vpn/ConnectionPhase.h"

namespace dezor {

// The watchers of the connection; each is one timer of the main window but
// health probing, which is the health monitor's.
enum class Watcher : std::size_t {
  DialWatch,      // follows the dial's state every second
  DialDeadline,   // gives the dial up 17 s after it started
  Announcement,   // announces the connection once it is up
  Traffic,        // the traffic and online time every 4 s
  StatusReport,   // reports the connection to the control server every 218 s
  AccountCheck,   // checks the account every 15 minutes
  DropWatch,      // notices a drop and redials
  HealthProbing,  // echoes to the line in use every 2 s
};
inline constexpr std::size_t kWatcherCount = 8;

constexpr std::string_view WatcherName(Watcher watcher) {
  constexpr std::array<std::string_view, kWatcherCount> names = {
      "dial watch",  "dial deadline", "announcement", "traffic",
      "status report", "account check", "drop watch",  "health probing"};
  return names[static_cast<std::size_t>(watcher)];
}

enum class Runs : unsigned char {
  No,
  Yes,
  WithIssuedCredentials,
  // While a connection that came up is being redialled: the drop watcher
  // keeps its cadence through the redial's dial (its ticks there leave the
  // dial to the dial watcher).
  WhileAConnectionCameUp,
};
enum class Offered : unsigned char {
  No,
  Yes,
  AsTheEndLeftIt,          // the route type: see PhaseFacts::routeTypeAfterEnd
  UntilAConnectionCameUp,  // the game box: see PhaseFacts::connectionCameUp
};

struct PhaseRow {
  ConnectionPhase phase;
  std::array<Runs, kWatcherCount> runs;
  // The window's offers, in WindowOffer's order.
  Offered connect;
  Offered disconnect;
  Offered lineAndArea;
  Offered routeType;
  Offered selection;
  Offered speedTestAndTree;
  Offered gameChoice;
  Offered connectFastest;
};

// What the table needs beyond the phase.
struct PhaseFacts {
  bool issuedCredentials = false;
  bool routeTypeAfterEnd = true;
  bool connectionCameUp = false;
};

// What the window offers, resolved for one phase and its facts.
struct WindowOffer {
  bool connect = true;           // the connect button
  bool disconnect = false;       // the disconnect button
  bool lineAndArea = true;       // the line and area boxes
  bool routeType = true;         // the route type box
  // The mode buttons, the encryption box, the single-line test, the line
  // search and the game chooser's button.
  bool selection = true;
  bool speedTestAndTree = true;  // the batch test's button and the line tree
  bool gameChoice = true;        // the game box
  bool connectFastest = true;    // "connect fastest", in both menus, when a row was measured

  bool operator==(const WindowOffer&) const = default;
};

using WatcherSet = std::array<bool, kWatcherCount>;

const PhaseRow& RowOf(ConnectionPhase phase);
WatcherSet WatchersIn(ConnectionPhase phase, const PhaseFacts& facts);
bool RunsIn(ConnectionPhase phase, Watcher watcher, const PhaseFacts& facts);
WindowOffer OfferIn(ConnectionPhase phase, const PhaseFacts& facts);

}  // namespace dezor
