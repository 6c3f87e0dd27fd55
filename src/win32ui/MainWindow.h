#pragma once
// The main window (Tfrmmain): a modeless dialog from the IDD_MAIN template
// that renders MainWindowModel and forwards the window's events to it — the
// close box, the menu bar and tray menu commands, clicks on the tray icon, the
// Enter key, the tab the user picks and what the user selects or types.
//
// The window re-renders after each event it forwards. Changes that timer
// handlers and posted tasks make reach it through Render(), which the
// application calls after each of them (see ObservedEventLoop); before a
// nested message loop runs (a wait, a modal window, a message box) its
// controls render too (OnNestedPump). When the model's close step has run,
// Render() destroys the window, removes the tray icon and ends the message
// loop with the model's exit code.
#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowModel.h"
#include "win32ui/ControlRender.h"
#include "win32ui/DeferredTray.h"
#include "win32ui/DialogBrowser.h"
#include "win32ui/DialogWindow.h"
#include "win32ui/MainWindowLineTree.h"
#include "win32ui/MainWindowMenus.h"
#include "win32ui/MainWindowPages.h"
#include "win32ui/MainWindowTray.h"

namespace dezor::win32ui {

class MainWindow final : public DialogWindow {
 public:
  // `tray` is the port the models were given for the tray icon; the window
  // attaches its icon to it while the window exists.
  MainWindow(ClientContext& context, MainWindowModel& model, DeferredTray& tray);
  ~MainWindow() override;

  // Creates the window hidden and runs the model's create step, which holds
  // the login. After a login the window is shown; without one it is destroyed
  // again and false returned, with the model's exit code set. False also when
  // the window cannot be created (no exit code then).
  bool Create(HINSTANCE module);

  // Brings the window up to date with the model. Cheap when nothing changed:
  // only what differs from what the controls show is touched.
  void Render();

 protected:
  void OnInitDialog() override;
  bool OnCommand(int controlId, int notifyCode, HWND control) override;
  std::optional<LRESULT> OnNotify(const NMHDR& header) override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged(UINT dpi) override;
  void OnDestroy() override;
  void OnNestedPump() override;
  std::vector<int> BoldControls() const override;

 private:
  bool TakeInput(int controlId, int notifyCode);
  void OnEnterKey(HWND focus);
  std::optional<LRESULT> OnLineTreeNotify(const NMHDR& header);
  void OnTrayCallback(LPARAM lParam);
  void ShowLineMenu();
  void RenderControls(const MainWindowState& state);
  void RenderRequests(const MainWindowState& state);
  void Finish(int exitCode);

  ClientContext& context_;
  MainWindowModel& model_;
  DeferredTray& trayPort_;
  std::unique_ptr<MainWindowTray> tray_;
  UINT taskbarCreatedMessage_ = 0;

  MainMenuBar menuBar_;
  MainWindowPages pages_;
  MainWindowLineTree lineTree_;
  DialogBrowser web1_;
  DialogBrowser web2_;
  DialogBrowser web3_;
  RequestTracker focusLineBox_;
  RequestTracker focusLineTree_;
  RequestTracker minimize_;
  RequestTracker minimizeToTray_;
  RequestTracker restore_;
  bool rendering_ = false;
};

}  // namespace dezor::win32ui
