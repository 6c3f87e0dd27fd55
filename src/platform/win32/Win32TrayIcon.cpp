/*
 * Keeps one notification-area icon in step with the remembered enabled state, hint and picture.
 * The setters store the new value first and pass it to the shell only while the icon is shown;
 * Add() builds the icon from the stored values, which is also how it returns after the taskbar has
 * been created again. The shell's answer to NIM_SETVERSION decides how later callback messages are
 * read as clicks.
 */
#include "platform/win32/Win32TrayIcon.h"

#include <algorithm>
#include <cwchar>

namespace dezor::win32 {

namespace {

constexpr UINT kBalloonTimeoutMs = 10000;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

template <std::size_t N>
void CopyInto(wchar_t (&buffer)[N], TextView text) {
  // N counts the terminating NUL, so a buffer of 64 units takes at most 63 units of text and the
  // NUL below stays inside it.
  const TextView fitting = FitToBuffer(text, N);
  std::copy(fitting.begin(), fitting.end(), buffer);
  buffer[fitting.size()] = L'\0';
}

}  // namespace

TextView FitToBuffer(TextView text, std::size_t capacity) {
  if (capacity == 0) return {};
  std::size_t length = std::min(text.size(), capacity - 1);
  // Only a shortened text can end in half a pair. With capacity 4 and two letters followed by a
  // surrogate pair, the first limit is 3, which would keep the high surrogate alone, so the length
  // drops to 2.
  if (length < text.size() && length > 0 && IsHighSurrogate(text[length - 1])) --length;
  return text.substr(0, length);
}

Win32TrayIcon::Win32TrayIcon(HWND owner, UINT callbackMessage, Pictures pictures)
    : owner_(owner), callbackMessage_(callbackMessage), pictures_(pictures) {
  const HICON fallback = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  if (pictures_.disconnected == nullptr) pictures_.disconnected = fallback;
  if (pictures_.connected == nullptr) pictures_.connected = fallback;
}

Win32TrayIcon::~Win32TrayIcon() { Remove(); }

void Win32TrayIcon::SetEnabled(bool enabled) {
  // A repeated call does nothing, even when the shell refused the icon: enabled_ holds the wish
  // and shown_ the result. Another attempt to add it comes from OnTaskbarCreated() or from
  // disabling and enabling again.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    Add();
  } else {
    Remove();
  }
}

void Win32TrayIcon::SetHint(TextView hint) {
  hint_.assign(hint);
  if (!shown_) return;  // the next Add() shows it
  NOTIFYICONDATAW data = Data(NIF_TIP);
  Notify(NIM_MODIFY, data);
}

void Win32TrayIcon::SetPicture(TrayPicture picture) {
  if (picture == picture_) return;
  picture_ = picture;
  if (!shown_) return;  // the next Add() shows it
  NOTIFYICONDATAW data = Data(NIF_ICON);
  data.hIcon = CurrentIcon();
  Notify(NIM_MODIFY, data);
}

HICON Win32TrayIcon::CurrentIcon() const {
  return picture_ == TrayPicture::Connected ? pictures_.connected : pictures_.disconnected;
}

void Win32TrayIcon::ShowBalloon(const TrayBalloon& balloon) {
  if (!shown_) return;
  NOTIFYICONDATAW data = Data(NIF_INFO);
  CopyInto(data.szInfoTitle, balloon.title);
  CopyInto(data.szInfo, balloon.text);
  data.dwInfoFlags = NIIF_INFO;
  data.uTimeout = kBalloonTimeoutMs;
  Notify(NIM_MODIFY, data);
}

UINT Win32TrayIcon::TaskbarCreatedMessage() { return RegisterWindowMessageW(L"TaskbarCreated"); }

void Win32TrayIcon::OnTaskbarCreated() {
  // The new taskbar knows no icons; whatever the old one held is gone.
  shown_ = false;
  if (enabled_) Add();
}

TrayClick Win32TrayIcon::ClickFromCallback(LPARAM lParam) const {
  return ClassifyNotification(static_cast<UINT>(LOWORD(lParam)), selectNotifications_);
}

TrayClick Win32TrayIcon::ClassifyNotification(UINT notification, bool selectNotifications) {
  // In this mode the raw button-up messages fall to None. Counting them as well would report one
  // click twice.
  if (selectNotifications) {
    switch (notification) {
      case NIN_SELECT:
      case NIN_KEYSELECT:
        return TrayClick::Left;
      case WM_CONTEXTMENU:
        return TrayClick::Right;
      default:
        return TrayClick::None;
    }
  }
  switch (notification) {
    case WM_LBUTTONUP:
      return TrayClick::Left;
    case WM_RBUTTONUP:
      return TrayClick::Right;
    default:
      return TrayClick::None;
  }
}

NOTIFYICONDATAW Win32TrayIcon::Data(UINT flags) const {
  // Zeroed, so that fields not named in the flags stay empty. The shell finds the icon by window
  // and id together, so changes and removal must carry the same pair as the add.
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner_;
  data.uID = kIconId;
  data.uFlags = flags;
  return data;
}

void Win32TrayIcon::Add() {
  NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  data.uCallbackMessage = callbackMessage_;
  data.hIcon = CurrentIcon();
  CopyInto(data.szTip, hint_);
  shown_ = Notify(NIM_ADD, data);
  if (!shown_) return;
  // The version applies to an icon that already exists, so this follows a successful add and is
  // repeated for each new one. It bypasses Notify() so that lastChangeAccepted_ keeps the answer
  // to the add.
  NOTIFYICONDATAW version = Data(0);
  version.uVersion = NOTIFYICON_VERSION;
  selectNotifications_ = Shell_NotifyIconW(NIM_SETVERSION, &version) != FALSE;
}

void Win32TrayIcon::Remove() {
  if (!shown_) return;
  NOTIFYICONDATAW data = Data(0);
  Notify(NIM_DELETE, data);
  // Cleared even if the shell refuses the removal, so a later Add() starts afresh.
  shown_ = false;
}

bool Win32TrayIcon::Notify(DWORD message, NOTIFYICONDATAW& data) {
  lastChangeAccepted_ = Shell_NotifyIconW(message, &data) != FALSE;
  return lastChangeAccepted_;
}

}  // namespace dezor::win32
