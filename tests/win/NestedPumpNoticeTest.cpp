// The notice that lets the thread's windows render before a nested message
// loop runs: the pending-event pump and a message box send it first, before
// they dispatch anything.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/NestedPumpNotice.h"
#include "platform/win32/Win32EventLoop.h"
#include "platform/win32/Win32Prompt.h"

namespace dezor::win32 {
namespace {

constexpr UINT kPosted = WM_APP + 3;

BOOL CALLBACK CloseMessageBox(HWND window, LPARAM) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wstring(name) == L"#32770") PostMessageW(window, WM_COMMAND, IDOK, 0);
  return TRUE;
}

// A hidden top-level window that writes down the notices and the posted
// messages it gets, in order. A posted message that arrives inside a message
// box closes the box.
class RecordingWindow {
 public:
  RecordingWindow() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DezorNestedPumpNoticeTestWindow";
    RegisterClassExW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                            wc.hInstance, nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~RecordingWindow() { DestroyWindow(hwnd_); }
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  std::vector<std::string> events;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && message == NestedPumpMessage()) {
      self->events.push_back("notice");
      return 0;
    }
    if (self && message == kPosted) {
      self->events.push_back("posted");
      EnumThreadWindows(GetCurrentThreadId(), &CloseMessageBox, 0);
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  HWND hwnd_ = nullptr;
};

TEST(NestedPumpNoticeTest, ThePendingEventPumpAndAMessageBoxNotifyTheWindowsBeforeTheyDispatch) {
  ASSERT_NE(NestedPumpMessage(), 0u);
  Win32EventLoop loop;
  RecordingWindow window;
  ASSERT_NE(window.Handle(), nullptr);

  PostMessageW(window.Handle(), kPosted, 0, 0);
  loop.ProcessPendingEvents();
  EXPECT_EQ(window.events, (std::vector<std::string>{"notice", "posted"}));

  window.events.clear();
  PostMessageW(window.Handle(), kPosted, 0, 0);  // closes the box from inside its loop
  Win32Prompt prompt;
  EXPECT_EQ(prompt.ShowMessage({PromptIcon::Information, PromptButtons::Ok, u"Dezor v2.1", u"text"}),
            PromptAnswer::Ok);
  EXPECT_EQ(window.events, (std::vector<std::string>{"notice", "posted"}));
}

}  // namespace
}  // namespace dezor::win32
