#pragma once
// The advanced settings window (TForm7): renders a SettingsDialogModel into
// the IDD_SETTINGS dialog. The close box and Escape act as the cancel button.
#include <windows.h>

#include "core/ui/SettingsDialogModel.h"
#include "win32ui/ModelDialog.h"
#include "win32ui/ToolTips.h"

namespace dezor::win32ui {

class SettingsWindow : public ModelDialog {
 public:
  SettingsWindow(ClientContext& context, HotKeyRegistrar& hotKey, NetworkChanges& network,
                 const ConnectionStatus& connection)
      : model_(context, hotKey, network, connection) {}

  // Shows the window modally; returns when it has closed.
  void RunModal(HINSTANCE module, HWND owner);

  const SettingsDialogState& State() const { return model_.State(); }

 protected:
  void OnInitDialog() override;
  bool OnCommand(int controlId, int notifyCode, HWND control) override;
  void PushInput() override;
  void Render(bool withRequests) override;
  bool CloseRequested() const override { return model_.State().closeRequested; }
  void OnFirstShow() override;

 private:
  SettingsDialogModel model_;
  ToolTips tips_;
};

}  // namespace dezor::win32ui
