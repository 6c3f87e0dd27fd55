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

  void LockForConnect() override;
  void DisableConnect() override { state_.btn_conn.enabled = false; }
  void ShowConnectedControls() override;
  void UnlockAfterConnection(bool routetypeEnabled) override;
  void EnableGameChoice() override;

 private:
  void SetSelectionControls(bool enabled);

  const ClientContext& context_;
  MainWindowState& state_;
};

}  // namespace dezor
