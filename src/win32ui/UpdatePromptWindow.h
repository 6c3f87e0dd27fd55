#pragma once
// The update prompt (TForm6): renders an UpdatePromptModel into the IDD_UPDATE
// dialog. The close box and Escape act as the later button.
#include <windows.h>

#include "core/ui/ClientContext.h"
#include "core/ui/UpdatePromptModel.h"
#include "win32ui/ModelDialog.h"

namespace dezor::win32ui {

class UpdatePromptWindow : public ModelDialog {
 public:
  explicit UpdatePromptWindow(ClientContext& context) : model_(context) {}

  // Shows the window modally; returns when it has closed.
  void RunModal(HINSTANCE module, HWND owner);

  const UpdatePromptState& State() const { return model_.State(); }

 protected:
  void OnInitDialog() override;
  bool OnCommand(int controlId, int notifyCode, HWND control) override;
  void Render(bool withRequests) override;
  bool CloseRequested() const override { return model_.State().closeRequested; }
  void OnFirstShow() override;

 private:
  UpdatePromptModel model_;
};

}  // namespace dezor::win32ui
