/*
 * Joins a dialog window of the system to a C++ object. ShowModal or CreateModeless first parses
 * the template into layout_, then creates the dialog with the object's address as parameter;
 * DialogProc stores that address in the window and passes messages to HandleMessage, which calls
 * the virtual hooks. WM_INITDIALOG and WM_DPICHANGED both go through ApplyDpi, so layout, fonts
 * and icons are set the same way at the start and after a move to another monitor. hwnd_ is set
 * from WM_INITDIALOG to WM_NCDESTROY, and a set hwnd_ bars a second creation.
 */
#include "win32ui/DialogWindow.h"

#include "platform/win32/NestedPumpNotice.h"
#include "win32ui/DpiScale.h"
#include "win32ui/PixelLayout.h"
#include "win32ui/SystemFunctions.h"

namespace dezor::win32ui {

namespace {

// SetDialogDpiChangeBehavior: the dialog manager's own re-scaling on a DPI
// change would fight the pixel layout, so it is switched off.
constexpr int kDialogDpiChangeDisableAll = 0x0001;

}  // namespace

// DestroyWindow sends WM_DESTROY and WM_NCDESTROY back through DialogProc before it returns, so
// the members they use are still alive here. A modal dialog is left out because EndDialog ends it.
DialogWindow::~DialogWindow() {
  if (hwnd_ && !modal_) DestroyWindow(hwnd_);
}

// Runs before the window is created because WM_INITDIALOG arrives inside the creating call, and
// ApplyDpi then already reads layout_ and module_. Both members stay as they were when a step
// fails.
bool DialogWindow::Prepare(HINSTANCE module, int templateId) {
  auto layout = LoadDialogTemplate(module, templateId);
  if (!layout || !PrepareDialogClasses(module)) return false;
  layout_ = std::move(*layout);
  module_ = module;
  return true;
}

INT_PTR DialogWindow::ShowModal(HINSTANCE module, int templateId, HWND owner) {
  if (hwnd_ || !Prepare(module, templateId)) return -1;
  // Set before the dialog exists: a Close called from OnInitDialog must already pick EndDialog.
  modal_ = true;
  // The windows behind the dialog show what the handler opening it has set.
  win32::AnnounceNestedPump();
  return DialogBoxParamW(module, MAKEINTRESOURCEW(templateId), owner, &DialogWindow::DialogProc,
                         reinterpret_cast<LPARAM>(this));
}

HWND DialogWindow::CreateModeless(HINSTANCE module, int templateId, HWND owner) {
  if (hwnd_ || !Prepare(module, templateId)) return nullptr;
  modal_ = false;
  return CreateDialogParamW(module, MAKEINTRESOURCEW(templateId), owner, &DialogWindow::DialogProc,
                            reinterpret_cast<LPARAM>(this));
}

// IsDialogMessageW also dispatches what it accepts, so after true the loop must not translate or
// dispatch the message again.
bool DialogWindow::TranslateDialogMessage(MSG& message) {
  return hwnd_ && IsDialogMessageW(hwnd_, &message);
}

void DialogWindow::Close(INT_PTR result) {
  if (!hwnd_) return;
  if (modal_) {
    // EndDialog only marks the dialog as ended; the window goes after the dialog procedure has
    // returned. DestroyWindow below finishes before Close returns, so hwnd_ is null by then.
    EndDialog(hwnd_, result);
  } else {
    DestroyWindow(hwnd_);
  }
}

INT_PTR CALLBACK DialogWindow::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<DialogWindow*>(lParam);
    // WM_INITDIALOG is the one message that carries the object's address; later messages find it
    // in DWLP_USER. hwnd_ is set here too, since InitDialog and the hooks work on it.
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (!self) return FALSE;  // messages before WM_INITDIALOG
  INT_PTR handled = TRUE;
  std::exception_ptr failure;
  try {
    handled = self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    if (!self->failureHandler_) throw;
    failure = std::current_exception();
  }
  // Taken before the window's object may be gone.
  const FailureHandler onFailure = failure ? self->failureHandler_ : FailureHandler();
  // The last message of a window. Its clean-up follows HandleMessage, so OnDestroy, run at the
  // earlier WM_DESTROY, still has the handle and fonts. The child controls are gone by now, so
  // none of them still draws with the deleted fonts.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    self->hwnd_ = nullptr;
    self->fonts_.reset();
    DestroyWindowIcons(self->icons_);
  }
  if (onFailure) onFailure(failure);
  return handled;
}

// A dialog procedure's return value only says whether the message was handled; the message's own
// result goes into DWLP_MSGRESULT, which the system reads when TRUE comes back.
INT_PTR DialogWindow::Result(LRESULT result) {
  SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
  return TRUE;
}

void DialogWindow::InitDialog() {
  if (const auto disable = User32Function<SetDialogDpiChangeBehaviorFn>("SetDialogDpiChangeBehavior")) {
    disable(hwnd_, kDialogDpiChangeDisableAll, kDialogDpiChangeDisableAll);
  }
  // Gives the window its size, which centring depends on, so the order matters.
  ApplyDpi(WindowDpi(hwnd_));
  CentreInWorkArea(hwnd_);
}

// dpi_ changes first, so that code reading Dpi() during the steps below sees the new value.
void DialogWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  ApplyPixelLayout(hwnd_, layout_, dpi);

  // The new fonts are in place before the old ones are deleted.
  auto fonts = std::make_unique<UiFonts>(dpi);
  const std::vector<int> bold = BoldControls();
  ApplyFonts(hwnd_, *fonts, bold);
  fonts_ = std::move(fonts);

  WindowIcons icons = LoadWindowIcons(module_, dpi);
  // The window keeps using the icon handles it is given, so the old pair is destroyed only after
  // the new pair has replaced it.
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small));
  DestroyWindowIcons(icons_);
  icons_ = icons;
}

void DialogWindow::MoveForDpiChange(const RECT& suggested) {
  // Windows suggests a rectangle for the new DPI; keep its corner, the size
  // comes from the design.
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR DialogWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog();
      OnInitDialog();
      return TRUE;  // the dialog manager focuses the first control
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // The window class is asked first. Only when it returns false does IDCANCEL close the dialog
      // here.
      if (OnCommand(id, HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return TRUE;
      if (id == IDCANCEL) {
        Close(IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY:
      if (const auto result = OnNotify(*reinterpret_cast<const NMHDR*>(lParam))) return Result(*result);
      return FALSE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      // The colour messages are an exception to Result: the system takes the brush straight from
      // the dialog procedure's return value.
      if (const auto result = OnMessage(message, wParam, lParam)) return static_cast<INT_PTR>(*result);
      if (const auto brush = colors_.ForControl(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))) {
        return reinterpret_cast<INT_PTR>(*brush);
      }
      return FALSE;
    case WM_CTLCOLORDLG:
      if (const auto brush = colors_.ForDialog(reinterpret_cast<HDC>(wParam))) {
        return reinterpret_cast<INT_PTR>(*brush);
      }
      return FALSE;
    case WM_DPICHANGED: {
      // The low word is the new DPI, 144 at 150 percent for instance. Layout and fonts come first,
      // then the position, and the hook last, so it finds everything in place.
      ApplyDpi(LOWORD(wParam));
      MoveForDpiChange(*reinterpret_cast<const RECT*>(lParam));
      OnDpiChanged(dpi_);
      return Result(0);
    }
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    default:
      // Checked ahead of OnMessage, so a window class meets this message only as OnNestedPump.
      if (message == win32::NestedPumpMessage()) {
        OnNestedPump();
        return Result(0);
      }
      if (const auto result = OnMessage(message, wParam, lParam)) return Result(*result);
      return FALSE;
  }
}

}  // namespace dezor::win32ui
