#include "uidriver/Commands.h"

#include <windows.h>
#include <commctrl.h>

#include <cwctype>
#include <optional>
#include <span>
#include <string_view>

#include "uidriver/ProcessFigures.h"
#include "uidriver/WindowFinder.h"

namespace dezor::uidriver {

namespace {

using Arguments = std::span<const std::wstring>;  // after the command name

constexpr DWORD kDefaultTimeoutMs = 10000;
constexpr UINT kAnswerTimeoutMs = 2000;

CommandResult Failure(std::wstring message) { return {kCommandFailed, {}, std::move(message)}; }
CommandResult UsageFailure(std::wstring message) { return {kUsageError, {}, std::move(message)}; }
CommandResult Success(std::wstring output = {}) { return {0, std::move(output), {}}; }

std::optional<DWORD> ParseNumber(std::wstring_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  DWORD value = 0;
  for (const wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + static_cast<DWORD>(c - L'0');
  }
  return value;
}

std::optional<DWORD> TimeoutArgument(Arguments arguments, std::size_t index) {
  if (arguments.size() <= index) return kDefaultTimeoutMs;
  return ParseNumber(arguments[index]);
}

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

// Keeps a control's text on one line of the tree.
std::wstring Escaped(std::wstring_view text) {
  std::wstring escaped;
  for (const wchar_t c : text) {
    switch (c) {
      case L'\r':
        escaped += L"\\r";
        break;
      case L'\n':
        escaped += L"\\n";
        break;
      case L'\t':
        escaped += L"\\t";
        break;
      case L'\\':
        escaped += L"\\\\";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

struct Target {
  HWND window = nullptr;
  HWND control = nullptr;
  CommandResult failure;  // when no control was found
};

HWND TopLevel(const std::wstring& title, std::wstring& error) {
  DWORD listError = 0;
  const std::vector<HWND> windows = FindTopLevelWindows(ParseTitlePattern(title), nullptr, &listError);
  if (windows.empty()) {
    error = L"no visible window titled " + Quoted(title);
    if (listError != 0) {
      error += L" (the system listed no windows: error " + std::to_wstring(listError) + L")";
    }
    return nullptr;
  }
  return windows.front();
}

// Several windows may carry the title (a program's message boxes carry its
// name too): the topmost that has the control is meant.
Target FindTarget(const std::wstring& title, const std::wstring& controlArgument) {
  const std::optional<ControlReference> reference = ParseControlReference(controlArgument);
  if (!reference) {
    return {nullptr, nullptr,
            UsageFailure(L"not a control id or =caption: " + Quoted(controlArgument))};
  }
  const std::vector<HWND> windows = FindTopLevelWindows(ParseTitlePattern(title));
  if (windows.empty())
    return {nullptr, nullptr, Failure(L"no visible window titled " + Quoted(title))};
  for (const HWND window : windows) {
    if (const HWND control = FindControl(window, *reference)) return {window, control, {}};
  }
  return {nullptr, nullptr,
          Failure(L"no control " + controlArgument + L" in window " + Quoted(title))};
}

// What a command may act on, so that a wrong control id fails where it is used
// instead of sending a message the control ignores.
enum class ControlKind { Button, TextInput };

bool IsKind(HWND control, ControlKind kind) {
  const std::wstring name = ClassNameOf(control);
  switch (kind) {
    case ControlKind::Button:
      return _wcsicmp(name.c_str(), L"Button") == 0;
    case ControlKind::TextInput: {
      std::wstring lower = name;
      for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
      return lower.find(L"edit") != std::wstring::npos || lower == L"combobox";
    }
  }
  return false;
}

const wchar_t* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
      return L"a button";
    case ControlKind::TextInput:
      return L"an edit box";
  }
  return L"";
}

// The target, or a failure when its class is not the kind the command needs.
Target FindTargetOfKind(const std::wstring& title, const std::wstring& controlArgument,
                        ControlKind kind) {
  Target target = FindTarget(title, controlArgument);
  if (target.control != nullptr && !IsKind(target.control, kind)) {
    target.failure = Failure(L"control " + controlArgument + L" is a " +
                             ClassNameOf(target.control) + L", not " + KindName(kind));
    target.control = nullptr;
  }
  return target;
}

// The parent learns of the change as it would from the user.
void NotifyParent(HWND control, WORD notification) {
  const int id = GetDlgCtrlID(control);
  PostMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(id, notification),
               reinterpret_cast<LPARAM>(control));
}

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result = nullptr) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                             result != nullptr ? result : &ignored) != 0;
}

CommandResult Wait(Arguments arguments) {
  const std::optional<DWORD> timeout = TimeoutArgument(arguments, 1);
  if (!timeout) return UsageFailure(L"not a time-out in milliseconds: " + arguments[1]);
  if (WaitForTopLevelWindow(ParseTitlePattern(arguments[0]), *timeout) == nullptr) {
    return Failure(L"no visible window titled " + Quoted(arguments[0]) + L" after " +
                   std::to_wstring(*timeout) + L" ms");
  }
  return Success();
}

CommandResult Gone(Arguments arguments) {
  const std::optional<DWORD> timeout = TimeoutArgument(arguments, 1);
  if (!timeout) return UsageFailure(L"not a time-out in milliseconds: " + arguments[1]);
  if (!WaitUntilNoTopLevelWindow(ParseTitlePattern(arguments[0]), *timeout)) {
    return Failure(L"a window titled " + Quoted(arguments[0]) + L" is still there after " +
                   std::to_wstring(*timeout) + L" ms");
  }
  return Success();
}

int Depth(HWND control, HWND top) {
  int depth = 0;
  for (HWND parent = GetParent(control); parent != nullptr && parent != top;
       parent = GetParent(parent)) {
    ++depth;
  }
  return depth;
}

CommandResult Tree(Arguments arguments) {
  std::wstring error;
  const HWND top = TopLevel(arguments[0], error);
  if (top == nullptr) return Failure(error);
  std::wstring lines;
  for (const HWND control : DescendantControls(top)) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&rect), 2);
    lines += std::wstring(static_cast<std::size_t>(Depth(control, top)) * 2, L' ');
    lines += std::to_wstring(GetDlgCtrlID(control)) + L'\t' + ClassNameOf(control) + L'\t' +
             Quoted(Escaped(ReadWindowText(control).value_or(L""))) + L'\t' +
             (IsWindowVisible(control) ? L"visible" : L"hidden") + L'\t' +
             (IsWindowEnabled(control) ? L"enabled" : L"disabled") + L'\t' +
             std::to_wstring(rect.left) + L',' + std::to_wstring(rect.top) + L',' +
             std::to_wstring(rect.right) + L',' + std::to_wstring(rect.bottom) + L'\n';
  }
  return Success(lines);
}

CommandResult Text(Arguments arguments) {
  const Target target = FindTarget(arguments[0], arguments[1]);
  if (target.control == nullptr) return target.failure;
  const std::optional<std::wstring> text = ReadWindowText(target.control);
  if (!text) return Failure(L"the control does not answer");
  return Success(*text + L'\n');
}

CommandResult WaitText(Arguments arguments) {
  const std::optional<DWORD> timeout = TimeoutArgument(arguments, 3);
  if (!timeout) return UsageFailure(L"not a time-out in milliseconds: " + arguments[3]);
  if (!ParseControlReference(arguments[1])) return FindTarget(arguments[0], arguments[1]).failure;
  // The window or the control may still be on its way (a window that closes
  // can leave its title to the next one): both are looked for again each round.
  const DWORD start = GetTickCount();
  std::optional<std::wstring> last;
  CommandResult missing;
  for (;;) {
    const Target target = FindTarget(arguments[0], arguments[1]);
    if (target.control != nullptr) {
      last = ReadWindowText(target.control).value_or(L"");
      if (*last == arguments[2]) return Success();
    } else {
      missing = target.failure;
    }
    if (GetTickCount() - start >= *timeout) break;
    Sleep(50);
  }
  if (!last) {
    missing.error += L" after " + std::to_wstring(*timeout) + L" ms";
    return missing;
  }
  return Failure(L"the text is " + Quoted(*last) + L", not " + Quoted(arguments[2]) + L", after " +
                 std::to_wstring(*timeout) + L" ms");
}

CommandResult SetText(Arguments arguments) {
  const Target target = FindTargetOfKind(arguments[0], arguments[1], ControlKind::TextInput);
  if (target.control == nullptr) return target.failure;
  DWORD_PTR accepted = 0;
  if (!Send(target.control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(arguments[2].c_str()),
            &accepted) ||
      !accepted) {
    return Failure(L"the control did not take the text");
  }
  return Success();
}

CommandResult Click(Arguments arguments) {
  const Target target = FindTargetOfKind(arguments[0], arguments[1], ControlKind::Button);
  if (target.control == nullptr) return target.failure;
  if (!IsWindowEnabled(target.control)) return Failure(L"the control is disabled");
  if (!IsWindowVisible(target.control)) return Failure(L"the control is hidden");
  PostMessageW(target.control, BM_CLICK, 0, 0);
  return Success();
}

// The messages that choose an item of a combo box or of a list box.
struct ChoiceMessages {
  const wchar_t* kind;
  UINT getCount;
  UINT setSelection;
  WORD selectionChanged;
};
constexpr ChoiceMessages kComboBoxChoice{L"combo box", CB_GETCOUNT, CB_SETCURSEL, CBN_SELCHANGE};
constexpr ChoiceMessages kListBoxChoice{L"list box", LB_GETCOUNT, LB_SETCURSEL, LBN_SELCHANGE};

// An item of a combo box, or a row of a list box as a click on it chooses it.
CommandResult Select(Arguments arguments) {
  const Target target = FindTarget(arguments[0], arguments[1]);
  if (target.control == nullptr) return target.failure;
  const std::wstring className = ClassNameOf(target.control);
  const ChoiceMessages* choice = nullptr;
  if (_wcsicmp(className.c_str(), L"ComboBox") == 0) choice = &kComboBoxChoice;
  if (_wcsicmp(className.c_str(), L"ListBox") == 0) choice = &kListBoxChoice;
  if (choice == nullptr) {
    return Failure(L"control " + arguments[1] + L" is a " + className +
                   L", not a combo box or a list box");
  }
  const std::optional<DWORD> index = ParseNumber(arguments[2]);
  if (!index) return UsageFailure(L"not an item index: " + arguments[2]);
  DWORD_PTR count = 0;
  if (!Send(target.control, choice->getCount, 0, 0, &count)) {
    return Failure(L"the control does not answer");
  }
  // CB_ERR and LB_ERR are both -1.
  if (static_cast<LRESULT>(count) == CB_ERR || *index >= count) {
    return Failure(L"the " + std::wstring(choice->kind) + L" has no item " + arguments[2]);
  }
  // Both posted, so that the program takes them one right after the other, as
  // it takes a user's choice: a selection sent at once could be put back by
  // the program's own rendering before the notification reads it.
  PostMessageW(target.control, choice->setSelection, *index, 0);
  NotifyParent(target.control, choice->selectionChanged);
  return Success();
}

CommandResult Check(Arguments arguments) {
  const Target target = FindTargetOfKind(arguments[0], arguments[1], ControlKind::Button);
  if (target.control == nullptr) return target.failure;
  if (arguments[2] != L"0" && arguments[2] != L"1") return UsageFailure(L"check takes 0 or 1");
  const WPARAM wanted = arguments[2] == L"1" ? BST_CHECKED : BST_UNCHECKED;
  DWORD_PTR current = 0;
  if (!Send(target.control, BM_GETCHECK, 0, 0, &current))
    return Failure(L"the control does not answer");
  if (current == wanted) return Success();
  Send(target.control, BM_SETCHECK, wanted, 0);
  NotifyParent(target.control, BN_CLICKED);
  return Success();
}

CommandResult Menu(Arguments arguments) {
  std::wstring error;
  const HWND top = TopLevel(arguments[0], error);
  if (top == nullptr) return Failure(error);
  const std::optional<DWORD> command = ParseNumber(arguments[1]);
  if (!command || *command > 0xFFFF) return UsageFailure(L"not a menu command id: " + arguments[1]);
  PostMessageW(top, WM_COMMAND, MAKEWPARAM(*command, 0), 0);
  return Success();
}

// Enter (with its character), or an arrow key, which moves a tab control to
// its next or previous page, and a list or a combo box to its next or
// previous row, as a user's key press does.
CommandResult Key(Arguments arguments) {
  UINT key = 0;
  if (arguments[2] == L"enter") {
    key = VK_RETURN;
  } else if (arguments[2] == L"right") {
    key = VK_RIGHT;
  } else if (arguments[2] == L"left") {
    key = VK_LEFT;
  } else if (arguments[2] == L"down") {
    key = VK_DOWN;
  } else if (arguments[2] == L"up") {
    key = VK_UP;
  } else {
    return UsageFailure(L"the keys are enter, right, left, down and up");
  }
  const Target target = FindTarget(arguments[0], arguments[1]);
  if (target.control == nullptr) return target.failure;
  const UINT scanCode = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  const LPARAM down = 1 | static_cast<LPARAM>(scanCode) << 16;
  const LPARAM up = down | static_cast<LPARAM>(3) << 30;  // previous state down, transition up
  PostMessageW(target.control, WM_KEYDOWN, key, down);
  if (key == VK_RETURN) PostMessageW(target.control, WM_CHAR, L'\r', down);
  PostMessageW(target.control, WM_KEYUP, key, up);
  return Success();
}

// F1 to F24, HOME and END: the keys a hot key without modifiers is made of.
std::optional<UINT> HotKeyCode(std::wstring_view name) {
  if (name == L"HOME") return VK_HOME;
  if (name == L"END") return VK_END;
  if (name.size() < 2 || name[0] != L'F') return std::nullopt;
  const std::optional<DWORD> number = ParseNumber(name.substr(1));
  if (!number || *number < 1 || *number > 24) return std::nullopt;
  return static_cast<UINT>(VK_F1 + *number - 1);
}

// A press of a hot key that the program registered under a global atom, its
// identifier being the atom less 0xC000 as GlobalAddAtom's users make it: the
// WM_HOTKEY the system would post to the window.
CommandResult HotKey(Arguments arguments) {
  const std::optional<UINT> key = HotKeyCode(arguments[2]);
  if (!key) return UsageFailure(L"the keys are F1 to F24, HOME and END: " + arguments[2]);
  std::wstring error;
  const HWND top = TopLevel(arguments[0], error);
  if (top == nullptr) return Failure(error);
  const ATOM atom = GlobalFindAtomW(arguments[1].c_str());
  if (atom == 0) {
    return Failure(L"no global atom " + Quoted(arguments[1]) + L": no hot key is registered under it");
  }
  constexpr int kStringAtomBase = 0xC000;
  const int id = static_cast<int>(atom) - kStringAtomBase;
  PostMessageW(top, WM_HOTKEY, static_cast<WPARAM>(id), MAKELPARAM(0, *key));
  return Success();
}

// Asks the window to close, as its close box does (a dialog takes it as its
// cancel command). While a modal window of its own is open (a message box),
// the window is disabled and its close box does nothing: the request waits
// until that one has gone, as a user would.
CommandResult Close(Arguments arguments) {
  const std::wstring& title = arguments[0];
  std::wstring error;
  const HWND top = TopLevel(title, error);
  if (top == nullptr) return Failure(error);
  if (!WaitUntilEnabled(top, kDefaultTimeoutMs)) {
    if (!IsWindow(top)) return Failure(L"the window " + Quoted(title) + L" went away before the close");
    return Failure(L"the window " + Quoted(title) + L" stayed disabled for " +
                   std::to_wstring(kDefaultTimeoutMs) + L" ms (a modal window of its own is open)");
  }
  if (!PostMessageW(top, WM_CLOSE, 0, 0)) {
    return Failure(L"the close request could not be posted to the window " + Quoted(title) +
                   L" (error " + std::to_wstring(GetLastError()) + L")");
  }
  return Success();
}

// The handles, threads and memory of the process that owns the window.
CommandResult Process(Arguments arguments) {
  std::wstring error;
  const HWND top = TopLevel(arguments[0], error);
  if (top == nullptr) return Failure(error);
  const std::optional<ProcessFigures> figures = FiguresOfWindowProcess(top, error);
  if (!figures) return Failure(error);
  return Success(FormatProcessFigures(*figures));
}

HWND WaitForMessageBox(const std::wstring& title) {
  return WaitForTopLevelWindow(ParseTitlePattern(title), kDefaultTimeoutMs, kDialogClass);
}

// The message text: the box's static controls that show text (not the icon).
CommandResult MessageBoxText(Arguments arguments) {
  const HWND box = WaitForMessageBox(arguments[0]);
  if (box == nullptr) return Failure(L"no message box titled " + Quoted(arguments[0]));
  std::wstring text;
  for (const HWND control : DescendantControls(box)) {
    if (_wcsicmp(ClassNameOf(control).c_str(), L"Static") != 0) continue;
    if ((GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
    const std::wstring part = ReadWindowText(control).value_or(L"");
    if (!part.empty()) text += part + L'\n';
  }
  return Success(text);
}

CommandResult Answer(Arguments arguments) {
  int button = 0;
  if (arguments[1] == L"ok") button = IDOK;
  if (arguments[1] == L"yes") button = IDYES;
  if (arguments[1] == L"no") button = IDNO;
  if (button == 0) return UsageFailure(L"answer takes ok, yes or no");
  const HWND box = WaitForMessageBox(arguments[0]);
  if (box == nullptr) return Failure(L"no message box titled " + Quoted(arguments[0]));
  const HWND control = GetDlgItem(box, button);
  if (control == nullptr) return Failure(L"the message box has no " + arguments[1] + L" button");
  // The box's own command, as the button sends it when pressed; BM_CLICK
  // would depend on the box being the active window.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
  return Success();
}

// Memory in another process, for the list view messages that carry pointers.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND owner, std::size_t bytes) : bytes_(bytes) {
    DWORD processId = 0;
    GetWindowThreadProcessId(owner, &processId);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_) address_ = VirtualAllocEx(process_, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  char* Address() const { return static_cast<char*>(address_); }
  bool Write(std::size_t offset, const void* data, std::size_t size) const {
    return offset + size <= bytes_ &&
           WriteProcessMemory(process_, Address() + offset, data, size, nullptr);
  }
  bool Read(std::size_t offset, void* data, std::size_t size) const {
    return offset + size <= bytes_ &&
           ReadProcessMemory(process_, Address() + offset, data, size, nullptr);
  }

 private:
  std::size_t bytes_;
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

// A list box's lines, one per output line. The system carries LB_GETTEXT
// across processes itself.
CommandResult ListBoxRows(HWND control) {
  DWORD_PTR count = 0;
  if (!Send(control, LB_GETCOUNT, 0, 0, &count) || count == static_cast<DWORD_PTR>(LB_ERR)) {
    return Failure(L"the list box does not answer");
  }
  std::wstring output;
  for (DWORD_PTR row = 0; row < count; ++row) {
    DWORD_PTR length = 0;
    if (!Send(control, LB_GETTEXTLEN, row, 0, &length) ||
        length == static_cast<DWORD_PTR>(LB_ERR) || length > 4096) {
      return Failure(L"cannot read line " + std::to_wstring(row));
    }
    std::wstring line(length + 1, L'\0');
    if (!Send(control, LB_GETTEXT, row, reinterpret_cast<LPARAM>(line.data()))) {
      return Failure(L"cannot read line " + std::to_wstring(row));
    }
    line.resize(wcsnlen(line.c_str(), line.size()));
    output += Escaped(line) + L'\n';
  }
  return Success(output);
}

// The texts of a report list's rows, one row a line, cells separated by " | ";
// for a list box, its lines.
CommandResult Rows(Arguments arguments) {
  const Target target = FindTarget(arguments[0], arguments[1]);
  if (target.control == nullptr) return target.failure;
  if (_wcsicmp(ClassNameOf(target.control).c_str(), L"ListBox") == 0) {
    return ListBoxRows(target.control);
  }
  DWORD_PTR rows = 0;
  DWORD_PTR header = 0;
  if (!Send(target.control, LVM_GETITEMCOUNT, 0, 0, &rows) ||
      !Send(target.control, LVM_GETHEADER, 0, 0, &header)) {
    return Failure(L"the list does not answer");
  }
  DWORD_PTR columns = 1;
  if (header != 0) Send(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, &columns);
  constexpr int kCellChars = 256;
  const RemoteBuffer remote(target.control, sizeof(LVITEMW) + kCellChars * sizeof(wchar_t));
  if (!remote.Address()) return Failure(L"cannot reach the list's process");
  std::wstring output;
  for (DWORD_PTR row = 0; row < rows; ++row) {
    for (DWORD_PTR column = 0; column < columns; ++column) {
      LVITEMW item{};
      item.iSubItem = static_cast<int>(column);
      item.pszText = reinterpret_cast<wchar_t*>(remote.Address() + sizeof(LVITEMW));
      item.cchTextMax = kCellChars;
      wchar_t cell[kCellChars] = {};
      if (!remote.Write(0, &item, sizeof(item)) ||
          !Send(target.control, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote.Address())) ||
          !remote.Read(sizeof(LVITEMW), cell, sizeof(cell))) {
        return Failure(L"cannot read row " + std::to_wstring(row));
      }
      cell[kCellChars - 1] = L'\0';
      if (column > 0) output += L" | ";
      output += Escaped(cell);
    }
    output += L'\n';
  }
  return Success(output);
}

struct Command {
  std::wstring_view name;
  std::wstring_view arguments;
  std::size_t required;
  std::size_t optional;
  CommandResult (*run)(Arguments);
};

constexpr Command kCommands[] = {
    {L"wait", L"<title> [timeoutMs]", 1, 1, &Wait},
    {L"gone", L"<title> [timeoutMs]", 1, 1, &Gone},
    {L"tree", L"<title>", 1, 0, &Tree},
    {L"rows", L"<title> <id|=caption>", 2, 0, &Rows},
    {L"text", L"<title> <id|=caption>", 2, 0, &Text},
    {L"waittext", L"<title> <id|=caption> <text> [timeoutMs]", 3, 1, &WaitText},
    {L"settext", L"<title> <id|=caption> <text>", 3, 0, &SetText},
    {L"click", L"<title> <id|=caption>", 2, 0, &Click},
    {L"select", L"<title> <id|=caption> <index>", 3, 0, &Select},  // combo or list box
    {L"check", L"<title> <id|=caption> 0|1", 3, 0, &Check},
    {L"menu", L"<title> <commandId>", 2, 0, &Menu},
    {L"key", L"<title> <id|=caption> enter|right|left|down|up", 3, 0, &Key},
    {L"hotkey", L"<title> <atomName> F1..F24|HOME|END", 3, 0, &HotKey},
    {L"close", L"<title>", 1, 0, &Close},
    {L"msgbox", L"<title>", 1, 0, &MessageBoxText},
    {L"answer", L"<title> ok|yes|no", 2, 0, &Answer},
    {L"process", L"<title>", 1, 0, &Process},  // handles, threads, memory
};

}  // namespace

CommandResult RunCommand(const std::vector<std::wstring>& arguments) {
  if (arguments.empty()) return UsageFailure(Usage());
  for (const Command& command : kCommands) {
    if (arguments[0] != command.name) continue;
    const std::size_t given = arguments.size() - 1;
    if (given < command.required || given > command.required + command.optional) {
      return UsageFailure(L"usage: " + std::wstring(command.name) + L' ' +
                          std::wstring(command.arguments));
    }
    return command.run(Arguments(arguments).subspan(1));
  }
  return UsageFailure(L"unknown command " + Quoted(arguments[0]) + L"\n" + Usage());
}

std::wstring Usage() {
  std::wstring usage = L"commands (a title starting with ~ matches a part of the title):\n";
  for (const Command& command : kCommands) {
    usage += L"  " + std::wstring(command.name) + L' ' + std::wstring(command.arguments) + L'\n';
  }
  return usage;
}

}  // namespace dezor::uidriver
