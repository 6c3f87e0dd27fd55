/*
 * Translates between the connection engine's requests and MainWindowState. The engine reads the
 * user's choices and sets texts and colours through it, and Offer() switches the controls for a
 * phase. The last offer is kept because the `cesu` button also depends on whether a single test
 * runs.
 */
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
  // Entry 2 on another page gives game-only mode; the same entry on page 0, or entry 0 on any
  // page, does not.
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

// Compares whole names, letter case included; with duplicate names the first row wins.
std::optional<LineNodeId> MainWindowConnectionView::RowOfLine(TextView name) const {
  for (const LineTree::Row& row : state_.vt1.Rows()) {
    if (row.record.name == name) return row.id;
  }
  return std::nullopt;
}

void MainWindowConnectionView::Offer(const WindowOffer& offer) {
  offered_ = offer;
  state_.btn_conn.enabled = offer.connect;
  state_.btn_disconn.enabled = offer.disconnect;
  state_.IPAddrTxt.enabled = offer.lineAndArea;
  state_.AreaTxt2.enabled = offer.lineAndArea;
  state_.routetype.enabled = offer.routeType;
  state_.rb_pptp.enabled = offer.selection;
  state_.rb_lp2p.enabled = offer.selection;
  state_.sCheckBox1.enabled = offer.selection;
  // An offer that arrives during a test leaves the button off; SetSingleTestRunning(false) later
  // restores what that offer allows.
  state_.cesu.enabled = offer.selection && !singleTestRunning_;
  state_.linenametxt.enabled = offer.selection;
  state_.linenamesearch.enabled = offer.selection;
  state_.addgame.enabled = offer.selection;
  state_.btn_speed.enabled = offer.speedTestAndTree;
  state_.vt1Enabled = offer.speedTestAndTree;
  state_.com_game.enabled = offer.gameChoice;
}

void MainWindowConnectionView::SetSingleTestRunning(bool running) {
  singleTestRunning_ = running;
  state_.cesu.enabled = offered_.selection && !running;
}

}  // namespace dezor
