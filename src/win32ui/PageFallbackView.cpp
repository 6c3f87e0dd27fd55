#include "win32ui/PageFallbackView.h"

#include <commctrl.h>

#include <algorithm>

#include "win32ui/WideText.h"

namespace dezor::win32ui {

namespace {

// Posted to the host by Navigate: the page is read when it arrives.
constexpr UINT kLoadPage = WM_APP + 0x30;
constexpr int kMargin = 4;
constexpr int kGap = 4;
// The share of the width the link list gets beside the text.
constexpr int kListPercent = 45;
constexpr COLORREF kLinkColour = RGB(26, 95, 180);

HWND CreateChild(HWND host, const wchar_t* className, DWORD style, DWORD exStyle, int id) {
  return CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, host,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

HFONT FontOf(HWND window) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The font of the window the host sits in, underlined (the link) or bold
// (the title).
HFONT CreateVariantFont(HFONT font, bool underline, bool bold) {
  LOGFONTW description{};
  if (GetObjectW(font, sizeof(description), &description) == 0) return nullptr;
  description.lfUnderline = underline ? TRUE : FALSE;
  if (bold) description.lfWeight = FW_BOLD;
  return CreateFontIndirectW(&description);
}

// In a dialog, the dialog manager turns Enter into the dialog's default
// command unless the focused control asks for the key: the link list asks,
// so Enter on a link follows it there too.
LRESULT CALLBACK ListWantsEnter(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  if (message == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(list, message, wParam, lParam);
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
      code |= DLGC_WANTMESSAGE;
    }
    return code;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

// The edit box wants "\r\n" between lines.
Text WithWindowsLineBreaks(const Text& text) {
  Text out;
  out.reserve(text.size() + text.size() / 16);
  for (const char16_t c : text) {
    if (c == u'\n') out.push_back(u'\r');
    out.push_back(c);
  }
  return out;
}

void Place(HWND control, int x, int y, int width, int height) {
  MoveWindow(control, x, y, std::max(0, width), std::max(0, height), TRUE);
}

}  // namespace

PageFallbackView::~PageFallbackView() {
  if (linkFont_ != nullptr) DeleteObject(linkFont_);
  if (titleFont_ != nullptr) DeleteObject(titleFont_);
}

bool PageFallbackView::Create(HWND host, NavigatedHandler onNavigated) {
  host_ = host;
  onNavigated_ = std::move(onNavigated);
  // The link first: it is the host's first child.
  link_ = CreateChild(host, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY | SS_ENDELLIPSIS, 0,
                      kLinkId);
  title_ = CreateChild(host, L"STATIC", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, kTitleId);
  text_ = CreateChild(host, L"EDIT",
                      ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
                      WS_EX_CLIENTEDGE, kTextId);
  list_ = CreateChild(host, L"LISTBOX",
                      LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT | WS_VSCROLL |
                          WS_TABSTOP,
                      WS_EX_CLIENTEDGE, kListId);
  status_ = CreateChild(host, L"STATIC", SS_LEFT | SS_NOPREFIX, 0, kStatusId);
  if (!link_ || !title_ || !text_ || !list_ || !status_) return false;
  SetWindowSubclass(list_, &ListWantsEnter, 0, 0);

  const HFONT font = FontOf(GetParent(host));
  for (const HWND control : {text_, list_, status_}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  linkFont_ = CreateVariantFont(font, true, false);
  SendMessageW(link_, WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_ ? linkFont_ : font), FALSE);
  titleFont_ = CreateVariantFont(font, false, true);
  SendMessageW(title_, WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_ ? titleFont_ : font), FALSE);
  rendered_ = model_.State().revision - 1;
  Render();
  return true;
}

void PageFallbackView::Navigate(TextView url) {
  model_.Navigate(url);
  Render();
  if (host_ != nullptr) PostMessageW(host_, kLoadPage, 0, 0);
}

int PageFallbackView::LineHeight() const {
  int height = 16;
  if (const HDC dc = GetDC(title_)) {
    const HGDIOBJ previous = SelectObject(dc, FontOf(title_));
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) height = metrics.tmHeight;
    SelectObject(dc, previous);
    ReleaseDC(title_, dc);
  }
  return height;
}

int PageFallbackView::TextWidth(HWND control, const Text& text) const {
  if (text.empty()) return 0;
  SIZE extent{0, 0};
  if (const HDC dc = GetDC(control)) {
    const HGDIOBJ previous = SelectObject(dc, FontOf(control));
    GetTextExtentPoint32W(dc, Wide(text), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
  }
  return extent.cx + 1;
}

// Title on top, the status and the address link at the bottom, the text and
// (when the page has links) the link list side by side between them.
void PageFallbackView::Layout() {
  if (host_ == nullptr) return;
  RECT area;
  GetClientRect(host_, &area);
  const int width = area.right - 2 * kMargin;
  const int line = LineHeight();
  const PageFallbackState& state = model_.State();

  const bool titled = !state.title.empty();
  int top = kMargin;
  Place(title_, kMargin, top, width, titled ? line : 0);
  if (titled) top += line + kGap;

  // The link on the last line, a status (when there is one) on the line above.
  const int linkTop = area.bottom - kMargin - line;
  Place(link_, kMargin, linkTop, std::min(width, TextWidth(link_, state.address)), line);
  const bool withStatus = !state.status.empty();
  const int bottom = withStatus ? linkTop - line : linkTop;
  Place(status_, kMargin, bottom, withStatus ? width : 0, line);

  const int middle = bottom - kGap - top;
  const bool withList = !state.linkRows.empty();
  const int listWidth = withList ? width * kListPercent / 100 : 0;
  const int textWidth = width - listWidth - (withList ? kGap : 0);
  Place(text_, kMargin, top, textWidth, middle);
  ShowWindow(text_, state.text.empty() ? SW_HIDE : SW_SHOWNA);
  Place(list_, kMargin + width - listWidth, top, listWidth, middle);
  ShowWindow(list_, withList ? SW_SHOWNA : SW_HIDE);
}

void PageFallbackView::Render() {
  const PageFallbackState& state = model_.State();
  if (rendered_ == state.revision || host_ == nullptr) return;
  rendered_ = state.revision;
  SetTextIfChanged(link_, state.address);
  SetTextIfChanged(title_, state.title);
  SetTextIfChanged(status_, state.status);
  SetTextIfChanged(text_, WithWindowsLineBreaks(state.text));
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  for (const Text& row : state.linkRows) {
    SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(row)));
  }
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, TRUE);
  Layout();
}

// Reads the page of `row` and reports it; the report may close the window
// this view is in, so nothing of the view is touched after it.
void PageFallbackView::FollowLink(int row) {
  if (row < 0) return;
  const std::optional<Text> address = model_.LinkClick(static_cast<std::size_t>(row));
  if (!address) return;
  Render();
  const NavigatedHandler report = onNavigated_;
  if (report) report(*address);
}

bool PageFallbackView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                     LRESULT& result) {
  switch (message) {
    case kLoadPage:
      model_.Load();
      Render();
      result = 0;
      return true;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kLinkId && code == STN_CLICKED) {
        model_.OpenInBrowserClick();
      } else if (id == kListId && code == LBN_SELCHANGE) {
        const bool byKeyboard = keyboardMove_;
        keyboardMove_ = false;
        if (!byKeyboard) {
          result = 0;
          FollowLink(static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)));
          return true;
        }
      } else {
        return false;
      }
      result = 0;
      return true;
    }
    case WM_VKEYTOITEM:
      if (reinterpret_cast<HWND>(lParam) != list_) return false;
      if (LOWORD(wParam) == VK_RETURN) {
        result = -2;  // handled here
        FollowLink(static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)));
        return true;
      }
      keyboardMove_ = true;  // the list moves its selection: not a click
      result = -1;
      return true;
    case WM_CTLCOLORSTATIC: {
      // Every text of the page on the page's white, the link in link colour.
      const auto control = reinterpret_cast<HWND>(lParam);
      if (control != link_ && control != title_ && control != status_ && control != text_) {
        return false;
      }
      const auto dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, control == link_ ? kLinkColour : GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      return true;
    }
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == link_) {
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
        result = TRUE;
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace dezor::win32ui
