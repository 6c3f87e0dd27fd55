// dezor-uidriver-testapp.exe: a small window for the UI driver's tests. Every
// action shows what it saw in the result label (id 103), so a test reads the
// label to know that the program received the driver's messages (a hot key
// press shows the key and its modifiers). The window closes itself after a
// minute, should a test leave it behind.
#include <windows.h>

#include <string>

namespace {

constexpr wchar_t kTitle[] = L"UI driver test 测试";
constexpr int kEditId = 101;
constexpr int kCopyId = 102;
constexpr int kResultId = 103;
constexpr int kComboId = 104;
constexpr int kCheckId = 105;
constexpr int kAskId = 106;
constexpr int kHiddenId = 107;
constexpr int kHiddenEnabledId = 108;
// Two list boxes share this id, as the page views of one window do; only the
// second is shown.
constexpr int kListId = 109;
constexpr int kMenuCommand = 200;
// Keeps the window's thread busy for kBusyMs, as a loaded machine can keep a
// program's; the named event is set when it begins.
constexpr int kBusyCommand = 201;
constexpr DWORD kBusyMs = 3000;
constexpr wchar_t kBusyEvent[] = L"DezorUiDriverTestBusy";
constexpr UINT_PTR kLifetimeTimer = 1;
constexpr UINT kLifetimeMs = 60000;
// A hot key's identifier made from a global atom, as the client makes its
// own. No key is registered with the system, so that this program never
// takes a key from a client that runs beside it; the driver posts the press.
constexpr wchar_t kHotKeyAtom[] = L"DezorUiDriverTestHotKey";
constexpr int kStringAtomBase = 0xC000;
int hotKeyId = 0;

void ShowResult(HWND window, const std::wstring& text) {
  SetDlgItemTextW(window, kResultId, text.c_str());
}

std::wstring ControlText(HWND window, int id) {
  wchar_t text[512] = {};
  GetDlgItemTextW(window, id, text, 512);
  return text;
}

HWND AddControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                int x, int y, int width, int height) {
  const HWND control = CreateWindowExW(
      0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  return control;
}

void CreateControls(HWND window) {
  AddControl(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kEditId, 10, 10, 200,
             22);
  AddControl(window, L"BUTTON", L"&Copy", WS_TABSTOP | BS_PUSHBUTTON, kCopyId, 220, 10, 80, 24);
  AddControl(window, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, kResultId, 10, 40, 290, 20);
  const HWND combo = AddControl(window, L"COMBOBOX", L"", WS_TABSTOP | CBS_DROPDOWNLIST, kComboId,
                                10, 70, 120, 200);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"PPTP"));
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"L2TP"));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  AddControl(window, L"BUTTON", L"Remember", WS_TABSTOP | BS_AUTOCHECKBOX, kCheckId, 140, 70, 100,
             22);
  AddControl(window, L"BUTTON", L"Ask", WS_TABSTOP | BS_PUSHBUTTON, kAskId, 10, 100, 80, 24);
  const HWND hidden =
      AddControl(window, L"BUTTON", L"Hidden", BS_PUSHBUTTON, kHiddenId, 100, 100, 80, 24);
  ShowWindow(hidden, SW_HIDE);
  EnableWindow(hidden, FALSE);
  const HWND hiddenEnabled =
      AddControl(window, L"BUTTON", L"Hidden enabled", BS_PUSHBUTTON, kHiddenEnabledId, 190, 100,
                 100, 24);
  ShowWindow(hiddenEnabled, SW_HIDE);
  const HWND hiddenList = AddControl(window, L"LISTBOX", L"", LBS_NOTIFY | WS_BORDER, kListId, 10,
                                     130, 140, 60);
  SendMessageW(hiddenList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"hidden row"));
  ShowWindow(hiddenList, SW_HIDE);
  const HWND list = AddControl(window, L"LISTBOX", L"", LBS_NOTIFY | WS_BORDER | WS_TABSTOP,
                               kListId, 10, 130, 140, 60);
  for (const wchar_t* row : {L"魔兽世界 · 电信一区", L"英雄联盟 · 艾欧尼亚", L"穿越火线 · 电信一区"}) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
  }
}

// The chosen row of the list box that sent the notification, and whether
// that list is the shown one.
void ShowListChoice(HWND window, HWND list) {
  const auto row = SendMessageW(list, LB_GETCURSEL, 0, 0);
  std::wstring text;
  if (row >= 0) {
    text.resize(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, row, 0)) + 1);
    SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.size() - 1);
  }
  ShowResult(window, std::wstring(IsWindowVisible(list) ? L"list " : L"hidden list ") +
                         std::to_wstring(row) + L" " + text);
}

void OnCommand(HWND window, int id, int notification, HWND control) {
  switch (id) {
    case kCopyId:
      if (notification == BN_CLICKED) ShowResult(window, ControlText(window, kEditId));
      break;
    case kComboId:
      if (notification == CBN_SELCHANGE) {
        const auto index = SendDlgItemMessageW(window, kComboId, CB_GETCURSEL, 0, 0);
        ShowResult(window, L"selected " + std::to_wstring(index));
      }
      break;
    case kCheckId:
      if (notification == BN_CLICKED) {
        const bool checked = IsDlgButtonChecked(window, kCheckId) == BST_CHECKED;
        ShowResult(window, checked ? L"checked 1" : L"checked 0");
      }
      break;
    case kAskId:
      if (notification == BN_CLICKED) {
        const int answer = MessageBoxW(window, L"Continue?", kTitle, MB_YESNO | MB_ICONQUESTION);
        ShowResult(window, answer == IDYES ? L"answer yes" : L"answer no");
      }
      break;
    case IDOK:  // Enter, through the dialog manager of the message loop
      ShowResult(window, L"enter " + ControlText(window, kEditId));
      break;
    case kListId:
      if (notification == LBN_SELCHANGE) ShowListChoice(window, control);
      break;
    case kMenuCommand:
      ShowResult(window, L"menu " + std::to_wstring(kMenuCommand));
      break;
    case kBusyCommand:
      if (const HANDLE busy = OpenEventW(EVENT_MODIFY_STATE, FALSE, kBusyEvent)) {
        SetEvent(busy);
        CloseHandle(busy);
      }
      Sleep(kBusyMs);
      ShowResult(window, L"busy over");
      break;
    default:
      break;
  }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CreateControls(window);
      SetTimer(window, kLifetimeTimer, kLifetimeMs, nullptr);
      return 0;
    case WM_COMMAND:
      OnCommand(window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_HOTKEY:
      ShowResult(window, (static_cast<int>(wParam) == hotKeyId ? L"hot key " : L"another hot key ") +
                             std::to_wstring(HIWORD(lParam)) + L" modifiers " +
                             std::to_wstring(LOWORD(lParam)));
      return 0;
    case WM_TIMER:
      if (wParam == kLifetimeTimer) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      GlobalDeleteAtom(static_cast<ATOM>(hotKeyId + kStringAtomBase));
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &WindowProcedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"DezorUiDriverTestApp";
  if (!RegisterClassExW(&wc)) return 1;

  const HMENU menu = CreateMenu();
  const HMENU submenu = CreatePopupMenu();
  AppendMenuW(submenu, MF_STRING, kMenuCommand, L"Say hello");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), L"Test");

  const HWND window = CreateWindowExW(0, wc.lpszClassName, kTitle, WS_OVERLAPPEDWINDOW, 100, 100,
                                      340, 260, nullptr, menu, instance, nullptr);
  if (window == nullptr) return 1;
  hotKeyId = static_cast<int>(GlobalAddAtomW(kHotKeyAtom)) - kStringAtomBase;
  ShowWindow(window, SW_SHOWNORMAL);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
