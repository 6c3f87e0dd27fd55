#include "win32ui/BrowserHost.h"

#include <algorithm>

#include "core/ui/WebAddress.h"
#include "win32ui/EmbeddedBrowser.h"

namespace dezor::win32ui {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

constexpr wchar_t kClassName[] = L"DezorBrowserHost";
// An id no dialog control has (they are 1..2 for OK/Cancel and 1000 upwards in
// the templates), so looking a dialog's controls up by id never finds the link.
constexpr int kLinkId = 0x7F00;
constexpr int kLinkMargin = 4;

LPCWSTR Wide(const Text& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

bool RegisterHostClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The parent's font, underlined.
HFONT CreateLinkFont(HWND parent) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW description{};
  if (GetObjectW(font, sizeof(description), &description) == 0) return nullptr;
  description.lfUnderline = TRUE;
  return CreateFontIndirectW(&description);
}

}  // namespace

BrowserHost::BrowserHost(ShellPort& shell) : shell_(shell) {}

BrowserHost::~BrowserHost() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  if (linkFont_ != nullptr) DeleteObject(linkFont_);
}

bool BrowserHost::Create(HWND parent, const RECT& rect, int controlId) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (hwnd_ != nullptr || !RegisterHostClass(instance, &BrowserHost::WindowProc)) return false;
  CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance, this);
  if (hwnd_ == nullptr) return false;

  browser_ = EmbeddedBrowser::Create(hwnd_, [this](const Text& url) { ReportNavigated(url); });
  if (browser_) {
    if (IsOpenableWebAddress(address_)) browser_->Navigate(address_);
    return true;
  }
  if (CreateLink()) return true;
  DestroyWindow(hwnd_);
  return false;
}

void BrowserHost::Navigate(TextView url) {
  address_.assign(url);
  if (browser_) {
    if (IsOpenableWebAddress(address_)) browser_->Navigate(address_);
  } else if (link_ != nullptr) {
    SetWindowTextW(link_, Wide(address_));
    LayoutLink();
  }
}

void BrowserHost::Resize(const RECT& rect) {
  if (hwnd_ == nullptr) return;
  MoveWindow(hwnd_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

bool BrowserHost::CreateLink() {
  link_ = CreateWindowExW(
      0, L"STATIC", Wide(address_),
      WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_NOTIFY | SS_ENDELLIPSIS, 0, 0, 0, 0, hwnd_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLinkId)), GetModuleHandleW(nullptr), nullptr);
  if (link_ == nullptr) return false;
  linkFont_ = CreateLinkFont(GetParent(hwnd_));
  if (linkFont_ != nullptr)
    SendMessageW(link_, WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_), FALSE);
  LayoutLink();
  return true;
}

// The link covers its text only (up to the control's width), so that a click
// beside the text opens nothing.
void BrowserHost::LayoutLink() {
  if (link_ == nullptr) return;
  RECT area;
  GetClientRect(hwnd_, &area);
  SIZE extent{0, 0};
  if (const HDC dc = GetDC(link_)) {
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(link_, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    GetTextExtentPoint32W(dc, Wide(address_), static_cast<int>(address_.size()), &extent);
    extent.cy = std::max<LONG>(extent.cy, metrics.tmHeight);
    SelectObject(dc, previous);
    ReleaseDC(link_, dc);
  }
  const int width =
      std::clamp<int>(extent.cx + 1, 0, std::max<int>(0, area.right - 2 * kLinkMargin));
  MoveWindow(link_, kLinkMargin, kLinkMargin, width, extent.cy, TRUE);
}

// Page addresses come from the server: the link opens web pages only, never a
// program, a file or another kind of handler.
void BrowserHost::OpenLink() { OpenWebAddress(shell_, address_); }

void BrowserHost::ReportNavigated(const Text& url) {
  if (onNavigated_) onNavigated_(url);
}

LRESULT CALLBACK BrowserHost::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<BrowserHost*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<BrowserHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self ? self->HandleMessage(message, wParam, lParam)
              : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT BrowserHost::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (browser_) browser_->FitToContainer();
      LayoutLink();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kLinkId && HIWORD(wParam) == STN_CLICKED) OpenLink();
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == link_) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_HOTLIGHT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == link_ && link_ != nullptr) {
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
        return TRUE;
      }
      break;
    case WM_DESTROY:
      browser_.reset();  // while its window still exists
      return 0;
    case WM_NCDESTROY: {
      const HWND hwnd = hwnd_;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      link_ = nullptr;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace dezor::win32ui
