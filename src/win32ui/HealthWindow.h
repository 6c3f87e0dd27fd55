#pragma once
// The connection quality window: renders a HealthWindowModel into the
// IDD_HEALTH dialog, its graph drawn by PaintHealthGraph into an owner-drawn
// field, re-rendered each time the model's refresh timer has run (every
// second while the window is open). The close box and Escape close it.
#include <windows.h>

#include "core/ui/HealthWindowModel.h"
#include "win32ui/ModelDialog.h"

namespace dezor::win32ui {

class HealthWindow : public ModelDialog {
 public:
  HealthWindow(ClientContext& context, const ConnectionHealth& health);

  // Shows the window modally; returns when it has closed.
  void RunModal(HINSTANCE module, HWND owner);

  const HealthWindowState& State() const { return model_.State(); }

 protected:
  void OnInitDialog() override;
  bool OnCommand(int controlId, int notifyCode, HWND control) override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Render(bool withRequests) override;
  bool CloseRequested() const override { return model_.State().closeRequested; }
  void OnFirstShow() override;

 private:
  HealthWindowModel model_;
  std::uint32_t graphDrawn_ = 0;
};

}  // namespace dezor::win32ui
