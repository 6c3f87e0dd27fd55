#pragma once
// The speed-test window (TForm1): renders a SpeedTestModel into the
// IDD_SPEEDTEST dialog. It is created hidden once, lives until the program
// ends, and is not modal: a run shows it next to the main window and lists the
// replies as they arrive. The retry button runs again; the close box and
// Escape only hide it.
#include <windows.h>

#include <vector>

#include "core/ui/ClientContext.h"
#include "core/ui/SpeedTestModel.h"
#include "win32ui/ControlRender.h"
#include "win32ui/ModelDialog.h"

namespace dezor::win32ui {

class SpeedTestWindow : public ModelDialog {
 public:
  SpeedTestWindow(ClientContext& context, PingerPort& pinger, SpeedTestHost& host);

  // Creates the hidden window, owned by the main window, whose position the
  // window's own placement follows. False when it could not be created.
  bool Create(HINSTANCE module, HWND mainWindow);

  // Tests `line` (the main window's `cesu` and line menu); returns when the
  // series has ended.
  SpeedTestOutcome Run(const SpeedTestLine& line);

  const SpeedTestState& State() const { return model_.State(); }

 protected:
  void OnInitDialog() override;
  bool OnCommand(int controlId, int notifyCode, HWND control) override;
  void Render(bool withRequests) override;
  bool CloseRequested() const override { return false; }

 private:
  void RenderList(const std::vector<Text>& lines);
  void RenderPlacement(const SpeedTestState& state);
  void RenderVisibility(bool visible);

  SpeedTestModel model_;
  HWND mainWindow_ = nullptr;
  RequestTracker placement_;
  std::vector<Text> listed_;
};

}  // namespace dezor::win32ui
