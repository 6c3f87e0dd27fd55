#pragma once
// Finding another program's windows and controls, and reading their texts.
// Texts are read with WM_GETTEXT, which the system carries across processes;
// GetWindowText would return only the caption stored at creation for a control
// of another process.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dezor::uidriver {

// A window title as given on the command line: the exact title, or with a
// leading "~" a text the title contains.
struct TitlePattern {
  std::wstring text;
  bool substring = false;
};

TitlePattern ParseTitlePattern(std::wstring_view argument);
bool TitleMatches(const TitlePattern& pattern, std::wstring_view title);

// The window class of dialog boxes, message boxes among them.
inline constexpr wchar_t kDialogClass[] = L"#32770";

// Visible top-level windows whose title matches, topmost first; with a class
// name, only windows of that class. Titles are read as the system keeps them
// (the text of the title bar), without a message to the window: a program
// too busy to answer at that moment still has its windows found, and not
// taken for gone. `listError`, when given, gets the system's error when it
// listed no windows at all, else 0.
std::vector<HWND> FindTopLevelWindows(const TitlePattern& pattern,
                                      const wchar_t* className = nullptr,
                                      DWORD* listError = nullptr);
// The topmost such window, waiting up to timeoutMs for one to appear; null when none did.
HWND WaitForTopLevelWindow(const TitlePattern& pattern, DWORD timeoutMs,
                           const wchar_t* className = nullptr);
// True once no such window exists, false when one still does after timeoutMs.
bool WaitUntilNoTopLevelWindow(const TitlePattern& pattern, DWORD timeoutMs);
// True once `window` is enabled (takes input), false when it is still
// disabled after timeoutMs or has gone.
bool WaitUntilEnabled(HWND window, DWORD timeoutMs);

// Every control below `top`, parents before their children.
std::vector<HWND> DescendantControls(HWND top);

// A control given as its id (decimal, or hexadecimal after "0x") or as
// "=caption" (the exact text; a button's "&" mnemonic marks may be left out).
struct ControlReference {
  std::optional<int> id;
  std::wstring caption;
};
std::optional<ControlReference> ParseControlReference(std::wstring_view argument);
// The first visible control below `top` that matches, else the first hidden
// one: controls in different pages of a window may share an id (each page
// view of a window creates the same ids), and the shown page's is meant.
HWND FindControl(HWND top, const ControlReference& reference);

// The window's text; nullopt when the window does not answer within a second.
std::optional<std::wstring> ReadWindowText(HWND window);
// A top-level window's title as the system keeps it, read without a message.
std::wstring TitleOf(HWND window);
std::wstring ClassNameOf(HWND window);

}  // namespace dezor::uidriver
