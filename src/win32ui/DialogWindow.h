#pragma once
// Base of the client's windows: a dialog from a template of res/dezor_ui.rc
// whose messages reach a C++ object. It places the controls at the template's
// pixel numbers for the window's DPI (again on WM_DPICHANGED), gives them the
// system's message font (bold where the window asks), sets the application
// icon, centres the window, and answers colour messages from Colors().
//
// A window class derives from it, creates its model, and overrides the hooks.
// Modeless dialogs need the message loop to pass messages through
// TranslateDialogMessage, so Tab, Enter and Escape work. Escape and the close
// box arrive as IDCANCEL; a window that must not close on them (the main
// window asks first) handles IDCANCEL in OnCommand. A modeless window still
// open when its object is destroyed is destroyed by the base, after the
// derived part is gone: a window class that needs OnDestroy closes first.
#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "win32ui/ControlColors.h"
#include "win32ui/DialogClass.h"
#include "win32ui/DialogTemplate.h"
#include "win32ui/UiFonts.h"

namespace dezor::win32ui {

class DialogWindow {
 public:
  DialogWindow() = default;
  virtual ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Runs the dialog modally and returns the code given to EndModal, or -1
  // when the dialog could not be created. The thread's windows render first
  // (AnnounceNestedPump), as before every nested message loop.
  INT_PTR ShowModal(HINSTANCE module, int templateId, HWND owner);

  // Creates the dialog without showing it (unless its template says so);
  // nullptr when it could not be created.
  HWND CreateModeless(HINSTANCE module, int templateId, HWND owner);

  // For the message loop of a modeless dialog: true when the message was a
  // dialog keystroke and has been handled.
  bool TranslateDialogMessage(MSG& message);

  // Called with an exception that escaped one of the window's handlers; it
  // must not unwind through the system's window procedure, so it stops here
  // and the message counts as handled. Without a handler the exception goes
  // on as before.
  using FailureHandler = std::function<void(const std::exception_ptr&)>;
  void SetFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }

  HWND Handle() const { return hwnd_; }
  HWND Item(int controlId) const { return GetDlgItem(hwnd_, controlId); }
  HINSTANCE Module() const { return module_; }
  UINT Dpi() const { return dpi_; }
  const UiFonts* Fonts() const { return fonts_.get(); }
  ControlColors& Colors() { return colors_; }
  // The template the window was created from (its design rectangles).
  const DialogTemplate& Layout() const { return layout_; }

 protected:
  // Ends a modal dialog with `result`, or destroys a modeless one.
  void Close(INT_PTR result);

  // Controls, layout, fonts and icon are in place; the window is not shown yet.
  virtual void OnInitDialog() {}
  // WM_COMMAND. Return true when handled. IDCANCEL (Escape, the close box)
  // closes the dialog when not handled.
  virtual bool OnCommand(int /*controlId*/, int /*notifyCode*/, HWND /*control*/) { return false; }
  // WM_NOTIFY; the value is the message's result.
  virtual std::optional<LRESULT> OnNotify(const NMHDR& /*header*/) { return std::nullopt; }
  // Any other message, before the base handles it; a value means handled.
  virtual std::optional<LRESULT> OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    return std::nullopt;
  }
  // After the controls and fonts have been re-placed for a new DPI; for what
  // the window sized itself (tab sizes, list columns).
  virtual void OnDpiChanged(UINT /*dpi*/) {}
  // A message loop is about to run inside a handler (a wait, a modal window,
  // a message box): the window renders its model's controls, so what the
  // handler has changed so far shows meanwhile. Nothing else may happen here:
  // no one-shot requests, no closing.
  virtual void OnNestedPump() {}
  // The window is being destroyed; its controls still exist.
  virtual void OnDestroy() {}
  // Controls drawn in the bold font.
  virtual std::vector<int> BoldControls() const { return {}; }

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool Prepare(HINSTANCE module, int templateId);
  void InitDialog();
  void ApplyDpi(UINT dpi);
  void MoveForDpiChange(const RECT& suggested);
  INT_PTR Result(LRESULT result);

  HWND hwnd_ = nullptr;
  HINSTANCE module_ = nullptr;
  DialogTemplate layout_;
  bool modal_ = false;
  UINT dpi_ = 96;
  std::unique_ptr<UiFonts> fonts_;
  ControlColors colors_;
  WindowIcons icons_;
  FailureHandler failureHandler_;
};

}  // namespace dezor::win32ui
