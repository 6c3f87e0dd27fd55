/*
 * Finds windows and controls by title, class, id or caption, and waits for windows to appear,
 * vanish or become enabled. Searches run through the system's enumeration callbacks, which collect
 * into a structure or vector passed to them as the LPARAM. The waits poll: each looks first, then
 * checks the elapsed time, then sleeps, so a timeout of 0 still gets one look. Control texts are
 * fetched by messages with a time limit, so a hung program delays a search but does not block it
 * for good.
 */
#include "uidriver/WindowFinder.h"

#include <algorithm>
#include <cwchar>

namespace dezor::uidriver {

namespace {

constexpr UINT kAnswerTimeoutMs = 1000;
constexpr DWORD kPollMs = 50;

// Drops the "&" marks: "&Copy" becomes "Copy" and "A&&B" becomes "A&B". A single "&" at the very
// end has nothing to mark and stays.
std::wstring WithoutMnemonics(std::wstring_view caption) {
  std::wstring plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == L'&' && i + 1 < caption.size()) ++i;  // "&&" stands for one "&"
    plain += caption[i];
  }
  return plain;
}

struct TopLevelSearch {
  const TitlePattern* pattern;
  // Null accepts windows of every class.
  const wchar_t* className;
  std::vector<HWND> found;
};

// Returns TRUE for rejected windows too, because FALSE would end the enumeration.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<TopLevelSearch*>(context);
  if (!IsWindowVisible(window)) return TRUE;
  if (search.className != nullptr && ClassNameOf(window) != search.className) return TRUE;
  if (TitleMatches(*search.pattern, TitleOf(window))) search.found.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
  return TRUE;
}

// One character that is no digit of the base rejects the whole text. "0x6B" gives 6 * 16 + 11 =
// 107; "0x" alone is too short for the prefix test and fails as a decimal at the "x".
std::optional<int> ParseId(std::wstring_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty() || text.size() > 8) return std::nullopt;
  int value = 0;
  for (const wchar_t c : text) {
    int digit = -1;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    if (base == 16 && c >= L'a' && c <= L'f') digit = c - L'a' + 10;
    if (base == 16 && c >= L'A' && c <= L'F') digit = c - L'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

}  // namespace

TitlePattern ParseTitlePattern(std::wstring_view argument) {
  // A lone "~" is taken as the exact title "~"; as a prefix it would leave an empty text, which
  // every title contains.
  if (argument.size() > 1 && argument[0] == L'~') {
    return {std::wstring(argument.substr(1)), true};
  }
  return {std::wstring(argument), false};
}

bool TitleMatches(const TitlePattern& pattern, std::wstring_view title) {
  return pattern.substring ? title.find(pattern.text) != std::wstring_view::npos
                           : title == pattern.text;
}

std::vector<HWND> FindTopLevelWindows(const TitlePattern& pattern, const wchar_t* className,
                                      DWORD* listError) {
  TopLevelSearch search{&pattern, className, {}};
  SetLastError(0);
  const bool listed = EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&search));
  // A failure that left no error code is reported as 1, so that 0 means the listing worked.
  // Clearing the code beforehand keeps an older error from being taken for this one.
  if (listError != nullptr) *listError = listed ? 0 : std::max<DWORD>(GetLastError(), 1);
  return search.found;
}

HWND WaitForTopLevelWindow(const TitlePattern& pattern, DWORD timeoutMs, const wchar_t* className) {
  const DWORD start = GetTickCount();
  for (;;) {
    const std::vector<HWND> found = FindTopLevelWindows(pattern, className);
    if (!found.empty()) return found.front();
    // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(kPollMs);
  }
}

bool WaitUntilNoTopLevelWindow(const TitlePattern& pattern, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (FindTopLevelWindows(pattern).empty()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(kPollMs);
  }
}

bool WaitUntilEnabled(HWND window, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    // A window destroyed during the wait ends it at once instead of at the timeout.
    if (!IsWindow(window)) return false;
    if (IsWindowEnabled(window)) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(kPollMs);
  }
}

std::vector<HWND> DescendantControls(HWND top) {
  std::vector<HWND> controls;
  EnumChildWindows(top, &CollectChild, reinterpret_cast<LPARAM>(&controls));
  return controls;
}

std::optional<ControlReference> ParseControlReference(std::wstring_view argument) {
  // A lone "=" goes on to ParseId, which rejects it, so an empty caption is never searched for.
  if (argument.size() > 1 && argument[0] == L'=') {
    return ControlReference{std::nullopt, std::wstring(argument.substr(1))};
  }
  const std::optional<int> id = ParseId(argument);
  if (!id) return std::nullopt;
  return ControlReference{id, {}};
}

HWND FindControl(HWND top, const ControlReference& reference) {
  HWND firstHidden = nullptr;
  for (const HWND control : DescendantControls(top)) {
    if (reference.id) {
      if (GetDlgCtrlID(control) != *reference.id) continue;
    } else {
      // A control that does not answer in time counts as no match and the search goes on, about a
      // second later.
      const std::optional<std::wstring> text = ReadWindowText(control);
      // Comparing both forms lets "=&Copy" and "=Copy" each find a button whose text is "&Copy".
      if (!text || (*text != reference.caption && WithoutMnemonics(*text) != reference.caption)) {
        continue;
      }
    }
    if (IsWindowVisible(control)) return control;
    if (firstHidden == nullptr) firstHidden = control;
  }
  return firstHidden;
}

std::optional<std::wstring> ReadWindowText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                           &length)) {
    return std::nullopt;
  }
  // One more character for the terminating null, which WM_GETTEXTLENGTH leaves out and the size
  // given to WM_GETTEXT includes.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &copied)) {
    return std::nullopt;
  }
  // The text can become shorter between the two messages, so the string is cut at the first null
  // and not at the length announced.
  text.resize(std::wcslen(text.c_str()));
  return text;
}

std::wstring TitleOf(HWND window) {
  // InternalGetWindowText sends no WM_GETTEXT, which would wait for the
  // window's thread; a title bar shows far fewer characters than this.
  wchar_t title[1024] = {};
  const int length = InternalGetWindowText(window, title, static_cast<int>(std::size(title)));
  // A failed read gives an empty string, which callers cannot tell from an untitled window.
  return std::wstring(title, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::wstring ClassNameOf(HWND window) {
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return std::wstring(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace dezor::uidriver
