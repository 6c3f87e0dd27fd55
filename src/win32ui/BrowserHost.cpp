/*
 * Owns a child window and fills it with either the embedded browser or, if that cannot be created,
 * the fallback page view. The address is remembered apart from both, so it can be set before the
 * window exists and is loaded once one of them is ready. Both report navigations through
 * ReportNavigated(), and the window procedure passes messages to this object through the pointer
 * stored in the window.
 */
#include "win32ui/BrowserHost.h"

#include "core/ui/WebAddress.h"
#include "win32ui/EmbeddedBrowser.h"

namespace dezor::win32ui {

namespace {

constexpr wchar_t kClassName[] = L"DezorBrowserHost";

bool RegisterHostClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  // The class is shared by all hosts in the process, so finding it registered by an earlier one
  // counts as success.
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

BrowserHost::BrowserHost(HttpPort& http, ShellPort& shell, const Localizer& localizer)
    : http_(http), shell_(shell), localizer_(localizer) {}

BrowserHost::~BrowserHost() {
  // The window's last messages run HandleMessage() on this object, which is still whole here
  // because members are destroyed only after this body.
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

bool BrowserHost::Create(HWND parent, const RECT& rect, int controlId) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (hwnd_ != nullptr || !RegisterHostClass(instance, &BrowserHost::WindowProc)) return false;
  // The result is not needed: WindowProc sets hwnd_ during WM_NCCREATE, so messages sent while the
  // window is being created already find it.
  CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance, this);
  if (hwnd_ == nullptr) return false;

  browser_ = EmbeddedBrowser::Create(hwnd_, [this](const Text& url) { ReportNavigated(url); });
  if (browser_) {
    if (IsOpenableWebAddress(address_)) browser_->Navigate(address_);
    return true;
  }
  if (CreateFallback()) return true;
  DestroyWindow(hwnd_);
  return false;
}

void BrowserHost::Navigate(TextView url) {
  // Stored even when nothing can show it yet; Create() loads it later.
  address_.assign(url);
  if (browser_) {
    if (IsOpenableWebAddress(address_)) browser_->Navigate(address_);
  } else if (fallback_ && hwnd_ != nullptr) {
    fallback_->Navigate(address_);
  }
}

void BrowserHost::Resize(const RECT& rect) {
  if (hwnd_ == nullptr) return;
  MoveWindow(hwnd_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

bool BrowserHost::CreateFallback() {
  // Set before its Create(), so messages reaching the host meanwhile already go to the view. On
  // failure it is reset, as a non-null view means the fallback is in use.
  fallback_ = std::make_unique<PageFallbackView>(http_, shell_, localizer_);
  if (!fallback_->Create(hwnd_, [this](const Text& url) { ReportNavigated(url); })) {
    fallback_.reset();
    return false;
  }
  if (!address_.empty()) fallback_->Navigate(address_);
  return true;
}

void BrowserHost::ReportNavigated(const Text& url) {
  if (onNavigated_) onNavigated_(url);
}

LRESULT CALLBACK BrowserHost::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<BrowserHost*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  // Null before WM_NCCREATE and after WM_NCDESTROY; such messages get default handling.
  auto* self = reinterpret_cast<BrowserHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self ? self->HandleMessage(message, wParam, lParam)
              : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT BrowserHost::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The view has first say on every message but WM_NCDESTROY, which is held back so that it cannot
  // stop the cleanup below.
  if (fallback_ && message != WM_NCDESTROY) {
    LRESULT result = 0;
    if (fallback_->HandleMessage(message, wParam, lParam, result)) return result;
  }
  switch (message) {
    case WM_SIZE:
      if (browser_) browser_->FitToContainer();
      if (fallback_) fallback_->Layout();
      return 0;
    case WM_COMMAND:
      return 0;
    case WM_DESTROY:
      browser_.reset();  // while its window still exists
      return 0;
    case WM_NCDESTROY: {
      // Kept in a local because the default handler still needs the handle after hwnd_ is cleared.
      // This also covers a window destroyed by its parent: Handle() turns null and the destructor
      // does not destroy it again.
      const HWND hwnd = hwnd_;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace dezor::win32ui
