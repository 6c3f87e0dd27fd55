/*
 * Turns a phase and a few facts into yes-or-no answers: which watchers run and which controls the
 * window offers. A compile-time table holds one row per phase; RowOf picks the row by the enum's
 * number, and the two Resolve overloads turn a cell into a bool, reading PhaseFacts only for the
 * conditional cells. Nothing is kept between calls, so a changed fact counts only when a caller
 * asks again.
 */
#include "core/vpn/ConnectionPhaseTable.h"

namespace dezor {

namespace {

using enum ConnectionPhase;
// Short names keep each table row on one line. The cells in braces stand in Watcher's order,
// because they are indexed by its value.
constexpr Runs N = Runs::No;
constexpr Runs Y = Runs::Yes;
constexpr Runs I = Runs::WithIssuedCredentials;
constexpr Runs W = Runs::WhileAConnectionCameUp;
constexpr Offered no = Offered::No;
constexpr Offered yes = Offered::Yes;
constexpr Offered asEnd = Offered::AsTheEndLeftIt;
constexpr Offered untilUp = Offered::UntilAConnectionCameUp;

// clang-format off
constexpr std::array<PhaseRow, kConnectionPhases.size()> kTable = {{
  //            dial   dead-  announ- traf- status account drop  health
  //            watch  line   cement  fic   report check   watch probing
  //            connect disconnect line&area routetype selection speed&tree game  fastest
  {Idle,          {N,    N,     N,      N,    N,     N,      N,    N},
                  yes,    no,        yes,      asEnd,    yes,      yes,       untilUp, yes},
  {Dropped,       {N,    N,     N,      N,    N,     N,      W,    N},
                  yes,    no,        yes,      asEnd,    yes,      yes,       untilUp, yes},
  // A teardown unlocks the window before its hang-up, so a connect in the
  // hang-up's wait can take over.
  {Disconnecting, {N,    N,     N,      N,    N,     N,      W,    N},
                  yes,    no,        yes,      asEnd,    yes,      yes,       untilUp, yes},
  {Preparing,     {N,    N,     N,      N,    N,     N,      W,    N},
                  no,     yes,       no,       no,       no,       no,        untilUp, no},
  {Dialing,       {Y,    Y,     Y,      Y,    N,     N,      W,    N},
                  no,     yes,       no,       no,       no,       no,        untilUp, no},
  {Connected,     {N,    N,     Y,      Y,    I,     I,      Y,    Y},
                  no,     yes,       no,       no,       no,       no,        no,      no},
}};
// clang-format on

constexpr bool TableInPhaseOrder() {
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    if (kTable[i].phase != kConnectionPhases[i]) return false;
  }
  return true;
}
// RowOf indexes by the enum's value, so a misplaced row would answer for another phase; here it
// stops the build instead. This relies on kConnectionPhases listing the phases in the enum's
// order.
static_assert(TableInPhaseOrder(), "one row per phase, in the phases' order");

bool Resolve(Offered offered, const PhaseFacts& facts) {
  switch (offered) {
    case Offered::No:
      return false;
    case Offered::Yes:
      return true;
    case Offered::AsTheEndLeftIt:
      return facts.routeTypeAfterEnd;
    case Offered::UntilAConnectionCameUp:
      // Negated: the same fact that turns the drop watch on takes this offer away.
      return !facts.connectionCameUp;
  }
  // Reached only by a value outside the enum, which then counts as not offered.
  return false;
}

bool Resolve(Runs runs, const PhaseFacts& facts) {
  switch (runs) {
    case Runs::No:
      return false;
    case Runs::Yes:
      return true;
    case Runs::WithIssuedCredentials:
      return facts.issuedCredentials;
    case Runs::WhileAConnectionCameUp:
      return facts.connectionCameUp;
  }
  return false;
}

}  // namespace

const PhaseRow& RowOf(ConnectionPhase phase) { return kTable[static_cast<std::size_t>(phase)]; }

WatcherSet WatchersIn(ConnectionPhase phase, const PhaseFacts& facts) {
  WatcherSet set{};
  const PhaseRow& row = RowOf(phase);
  // In Dropped, for example, connectionCameUp sets the drop watch alone, and without it the whole
  // set is false.
  for (std::size_t i = 0; i < kWatcherCount; ++i) set[i] = Resolve(row.runs[i], facts);
  return set;
}

bool RunsIn(ConnectionPhase phase, Watcher watcher, const PhaseFacts& facts) {
  return Resolve(RowOf(phase).runs[static_cast<std::size_t>(watcher)], facts);
}

WindowOffer OfferIn(ConnectionPhase phase, const PhaseFacts& facts) {
  const PhaseRow& row = RowOf(phase);
  // The values fill WindowOffer by position and all are bools, so two swapped lines would still
  // compile; keep its field order.
  return {Resolve(row.connect, facts),          Resolve(row.disconnect, facts),
          Resolve(row.lineAndArea, facts),      Resolve(row.routeType, facts),
          Resolve(row.selection, facts),        Resolve(row.speedTestAndTree, facts),
          Resolve(row.gameChoice, facts),       Resolve(row.connectFastest, facts)};
}

}  // namespace dezor
