/*
 * Compares the live main window with what the phase table says for the current connection phase,
 * and puts every mismatch into one line of text. The watchers come first, then health probing,
 * then the controls. It only reads, and corrects nothing.
 */
#include "core/ui/PhaseAgreement.h"

#include <string>

namespace dezor {

std::string PhaseDisagreement(const MainWindowModel& main) {
  const ConnectionEngine& engine = main.Connection();
  const ConnectionPhase phase = engine.Phase();
  const PhaseFacts facts = engine.Facts();
  const MainWindowState& state = main.State();
  std::string found;
  // Collects mismatches instead of stopping at the first; a comma goes before each one but the
  // first.
  const auto expect = [&found](bool holds, std::string_view what) {
    if (!holds) found.append(found.empty() ? "" : ", ").append(what);
  };
  for (std::size_t i = 0; i < kWatcherCount; ++i) {
    const auto watcher = static_cast<Watcher>(i);
    // Probing also depends on the HealthProbingOn switch, so it is compared after the loop with
    // both conditions joined.
    if (watcher == Watcher::HealthProbing) continue;
    const bool runs = RunsIn(phase, watcher, facts);
    // The text names the actual state: a watcher that the table wants running but is not gives "is
    // stopped".
    if (engine.WatcherRuns(watcher) != runs) {
      expect(false, std::string("the ") + std::string(WatcherName(watcher)) + (runs ? " is stopped" : " runs"));
    }
  }
  const bool probing = RunsIn(phase, Watcher::HealthProbing, facts);
  expect(main.Health().Running() == (probing && main.HealthProbingOn()),
         probing ? "health probing is stopped" : "health probing runs");

  const WindowOffer offer = OfferIn(phase, facts);
  const auto control = [&expect](bool enabled, bool offered, std::string_view name) {
    expect(enabled == offered, std::string(name) + (offered ? " is disabled" : " is enabled"));
  };
  control(state.btn_conn.enabled, offer.connect, "connect");
  control(state.btn_disconn.enabled, offer.disconnect, "disconnect");
  control(state.IPAddrTxt.enabled, offer.lineAndArea, "the line box");
  control(state.AreaTxt2.enabled, offer.lineAndArea, "the area box");
  control(state.routetype.enabled, offer.routeType, "the route type");
  for (const auto& [enabled, name] :
       {std::pair{state.rb_pptp.enabled, "mode one"}, std::pair{state.rb_lp2p.enabled, "mode two"},
        std::pair{state.cesu.enabled, "the single-line test"},
        std::pair{state.linenamesearch.enabled, "the line search"},
        std::pair{state.addgame.enabled, "the game chooser's button"}}) {
    control(enabled, offer.selection, name);
  }
  control(state.btn_speed.enabled, offer.speedTestAndTree, "the batch test");
  control(state.vt1Enabled, offer.speedTestAndTree, "the line tree");
  control(state.com_game.enabled, offer.gameChoice, "the game box");
  // Checked one way only: the item may be disabled in a phase that offers it, because it also
  // needs a batch test that measured a line.
  if (state.mm1.fastestline.enabled && !offer.connectFastest) expect(false, "connect fastest is enabled");
  if (found.empty()) return found;
  // With two mismatches the text after the phase name reads, for example, ": the line box is
  // enabled, the batch test is disabled".
  return std::string("phase ") + std::string(ConnectionPhaseName(phase)) + ": " + found;
}

}  // namespace dezor
