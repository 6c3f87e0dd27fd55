#include "core/ui/MainWindowConnectionView.h"

#include "core/ui/MessageBoxes.h"

namespace dezor {

namespace {

// Page 0 of `sPageControl1` is `sTabSheet2`, the general page.
constexpr int kGeneralPage = 0;

}  // namespace

RoutingChoice MainWindowConnectionView::Routing() const {
  RoutingChoice choice;
  const int routeType = state_.routetype.SelectedIndex();
  choice.gameOnlyMode = routeType > 0 && state_.sPageControl1.activePage != kGeneralPage;
  choice.routeType = state_.routetype.SelectedText();
  return choice;
}

void MainWindowConnectionView::ShowMessage(TextView text) { ShowPlainMessage(context_, text); }

void MainWindowConnectionView::MarkStatusRed() { state_.statuslabel.fontColor = kRed; }

void MainWindowConnectionView::ShowTraffic(TextView text) {
  state_.StatusBar1_Panel1.text = Text(text);
  state_.datalabel.fontColor = kRed;
  state_.datalabel.text = Text(text);
}

void MainWindowConnectionView::ResetLabelColours() {
  state_.linelabel.fontColor.reset();
  state_.datalabel.fontColor.reset();
}

void MainWindowConnectionView::SetSelectionControls(bool enabled) {
  state_.rb_pptp.enabled = enabled;
  state_.rb_lp2p.enabled = enabled;
  state_.sCheckBox1.enabled = enabled;
  state_.cesu.enabled = enabled;
  state_.linenametxt.enabled = enabled;
  state_.linenamesearch.enabled = enabled;
  state_.addgame.enabled = enabled;
}

void MainWindowConnectionView::LockForConnect() {
  state_.IPAddrTxt.enabled = false;
  state_.AreaTxt2.enabled = false;
  state_.routetype.enabled = false;
  state_.btn_conn.enabled = false;
  state_.btn_disconn.enabled = true;
  SetSelectionControls(false);
  state_.btn_speed.enabled = false;
  state_.vt1Enabled = false;
}

void MainWindowConnectionView::ShowConnectedControls() {
  state_.com_game.enabled = false;
  state_.btn_speed.enabled = false;
  state_.vt1Enabled = false;
  state_.btn_disconn.enabled = true;
}

void MainWindowConnectionView::UnlockAfterConnection(bool routetypeEnabled) {
  state_.btn_speed.enabled = true;
  state_.vt1Enabled = true;
  state_.IPAddrTxt.enabled = true;
  state_.AreaTxt2.enabled = true;
  state_.routetype.enabled = routetypeEnabled;
  state_.btn_conn.enabled = true;
  state_.btn_disconn.enabled = false;
  SetSelectionControls(true);
}

void MainWindowConnectionView::EnableGameChoice() {
  state_.com_game.enabled = true;
  state_.btn_zz.enabled = true;
}

}  // namespace dezor
