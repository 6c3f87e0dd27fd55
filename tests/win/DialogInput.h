#pragma once
// Driving a dialog of the client through its real controls, as the user and
// the dialog manager would: typing, clicks, dialog keys and the close box.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "core/base/Text.h"
#include "win32ui/DialogWindow.h"
#include "win32ui/WideText.h"

namespace dezor::win32ui::test {

inline void PumpWindowMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Creates `window` modeless from its template and shows it, as a modal run
// would; false when the dialog could not be created.
inline bool OpenModeless(DialogWindow& window, int templateId) {
  if (!window.CreateModeless(GetModuleHandleW(nullptr), templateId, nullptr)) return false;
  ShowWindow(window.Handle(), SW_SHOW);
  PumpWindowMessages();
  return true;
}

inline Text TextOf(const DialogWindow& window, int id) { return WindowTextOf(window.Item(id)); }

inline void Type(const DialogWindow& window, int id, const Text& text) {
  SetWindowTextW(window.Item(id), Wide(text));
}

inline void Click(const DialogWindow& window, int id) { SendMessageW(window.Item(id), BM_CLICK, 0, 0); }

// Item `index` of combo box `id` chosen as the user chooses it: the box tells
// its dialog.
inline void Choose(const DialogWindow& window, int id, int index) {
  SendMessageW(window.Item(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(window.Item(id)));
}

// A key pressed in control `id`, as the dialog's message loop passes it on.
inline void PressKey(DialogWindow& window, int id, WPARAM key) {
  MSG message{window.Item(id), WM_KEYDOWN, key, 0, 0, {}};
  EXPECT_TRUE(window.TranslateDialogMessage(message)) << "not a dialog key";
}

// The dialog manager answers the close box with a posted IDCANCEL command,
// which the pump delivers.
inline void ClickCloseBox(const DialogWindow& window) {
  SendMessageW(window.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  PumpWindowMessages();
}

// Runs a script from inside a modal dialog's message loop: Post() queues it
// before the dialog is run, and the loop runs it once the dialog is up.
class PostedScript {
 public:
  explicit PostedScript(std::function<void()> script) : script_(std::move(script)) {
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~PostedScript() { DestroyWindow(window_); }
  PostedScript(const PostedScript&) = delete;
  PostedScript& operator=(const PostedScript&) = delete;

  void Post() { PostMessageW(window_, kRun, 0, 0); }
  bool Ran() const { return ran_; }

 private:
  static constexpr UINT kRun = WM_APP + 7;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PostedScript*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == kRun) {
      self->ran_ = true;
      self->script_();
      return 0;
    }
    return CallWindowProcW(self->previous_, hwnd, message, wParam, lParam);
  }

  std::function<void()> script_;
  HWND window_ = nullptr;
  WNDPROC previous_ = nullptr;
  bool ran_ = false;
};

}  // namespace dezor::win32ui::test
