#include "core/vpn/ConnectionControls.h"

namespace dezor {

namespace {

// Page 0 of `sPageControl1` is `sTabSheet2`, the general page.
constexpr int kGeneralPage = 0;

void SetSelectionControls(MainWindowState& state, bool enabled) {
  state.rb_pptp.enabled = enabled;
  state.rb_lp2p.enabled = enabled;
  state.sCheckBox1.enabled = enabled;
  state.cesu.enabled = enabled;
  state.linenametxt.enabled = enabled;
  state.linenamesearch.enabled = enabled;
  state.addgame.enabled = enabled;
}

}  // namespace

void LockConnectControls(MainWindowState& state) {
  state.IPAddrTxt.enabled = false;
  state.AreaTxt2.enabled = false;
  state.routetype.enabled = false;
  state.btn_conn.enabled = false;
  state.btn_disconn.enabled = true;
  SetSelectionControls(state, false);
  state.btn_speed.enabled = false;
  state.vt1Enabled = false;
}

void RestoreIdleControls(ConnectionScope& scope, bool routetypeEnabled) {
  MainWindowState& state = scope.state;
  state.btn_speed.enabled = true;
  state.vt1Enabled = true;
  scope.timers.rast12.SetEnabled(false);
  scope.timers.statuscheck.SetEnabled(false);
  scope.timers.datecheck.SetEnabled(false);
  state.IPAddrTxt.enabled = true;
  state.AreaTxt2.enabled = true;
  state.routetype.enabled = routetypeEnabled;
  state.btn_conn.enabled = true;
  state.btn_disconn.enabled = false;
  SetSelectionControls(state, true);
}

RoutingChoice RoutingChoiceOf(const MainWindowState& state) {
  RoutingChoice choice;
  const int routeType = state.routetype.SelectedIndex();
  choice.gameOnlyMode = routeType > 0 && state.sPageControl1.activePage != kGeneralPage;
  choice.routeType = state.routetype.SelectedText();
  return choice;
}

}  // namespace dezor
