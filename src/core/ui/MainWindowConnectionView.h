#pragma once
// The main window's state as the connection engine reads and changes it.
#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowState.h"
#include "core/vpn/ConnectionWindow.h"

namespace dezor {

class MainWindowConnectionView : public ConnectionWindow {
 public:
  // Both must outlive the view.
  MainWindowConnectionView(const ClientContext& context, MainWindowState& state)
      : context_(context), state_(state) {}

  std::optional<LineNodeId> FocusedLine() const override { return state_.vt1.Focused(); }
  std::optional<LineNodeId> RowOfLine(TextView name) const override;
  Text ChosenLine() const override { return state_.IPAddrTxt.SelectedText(); }
  Text ChosenArea() const override { return state_.AreaTxt2.SelectedText(); }
  bool ModeTwoChosen() const override { return state_.rb_lp2p.checked; }
  RoutingChoice Routing() const override;
  Text Caption() const override { return state_.caption; }

  void FocusLineBox() override { state_.focusIPAddrTxt.Raise(); }
  void MinimizeToTray() override { state_.minimizeToTray.Raise(); }
  void ShowMessage(TextView text) override;

  void SetStatus(TextView text) override { state_.statuslabel.text = Text(text); }
  void MarkStatusRed() override;
  void SetConnectionPanel(TextView text) override { state_.StatusBar1_Panel0.text = Text(text); }
  void SetLineLabel(TextView text) override { state_.linelabel.text = Text(text); }
  void ClearTraffic() override { state_.datalabel.text.clear(); }
  void ShowTraffic(TextView text) override;
  void MarkLineLabelRed() override { state_.linelabel.fontColor = kRed; }
  void ResetLabelColours() override;

  void Offer(const WindowOffer& offer) override;
  // What the phase entered last offers.
  const WindowOffer& Offered() const { return offered_; }
  // The single-line test's button is off, too, while the speed-test window
  // measures a series.
  void SetSingleTestRunning(bool running);

 private:
  const ClientContext& context_;
  MainWindowState& state_;
  WindowOffer offered_;
  bool singleTestRunning_ = false;
};

}  // namespace dezor
