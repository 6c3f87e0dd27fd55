#pragma once
// The registration window (TForm2): renders a RegistrationDialogModel into the
// IDD_REGISTER dialog. The close box and Escape act as the cancel button.
#include <windows.h>

#include "core/ui/ClientContext.h"
#include "core/ui/RegistrationDialogModel.h"
#include "win32ui/ControlRender.h"
#include "win32ui/ModelDialog.h"

namespace dezor::win32ui {

class RegistrationWindow : public ModelDialog {
 public:
  RegistrationWindow(ClientContext& context, const ConnectionStatus& connection)
      : model_(context, connection) {}

  // Shows the window modally; returns when it has closed.
  void RunModal(HINSTANCE module, HWND owner);

  const RegistrationDialogState& State() const { return model_.State(); }

 protected:
  void OnInitDialog() override;
  bool OnCommand(int controlId, int notifyCode, HWND control) override;
  void PushInput() override;
  void Render(bool withRequests) override;
  bool CloseRequested() const override { return model_.State().closeRequested; }
  void OnFirstShow() override;

 private:
  RegistrationDialogModel model_;
  FocusTracker<AccountFormField> focus_;
};

}  // namespace dezor::win32ui
