#pragma once
// The notification-area icon of one owner window, through Shell_NotifyIconW.
// The shell sends the owner the callback message for mouse and keyboard
// activity on the icon; the owner turns it into a click with ClickFromCallback.
// When Explorer restarts, the owner receives TaskbarCreatedMessage() and calls
// OnTaskbarCreated(), which puts the icon back.
#include <windows.h>

#include <shellapi.h>

#include <cstddef>

#include "core/ports/TrayPort.h"

namespace dezor::win32 {

enum class TrayClick { None, Left, Right };

// The longest prefix of `text` that fits a fixed buffer of `capacity` UTF-16
// units with its terminating NUL, without cutting a surrogate pair in half.
TextView FitToBuffer(TextView text, std::size_t capacity);

class Win32TrayIcon final : public TrayPort {
 public:
  // The icon's id for the shell; the callback message carries it in wParam.
  static constexpr UINT kIconId = 1;

  // The icons of the two pictures (not owned, must outlive this object); for
  // one that is missing the system's application icon is shown.
  struct Pictures {
    HICON disconnected = nullptr;
    HICON connected = nullptr;
  };

  Win32TrayIcon(HWND owner, UINT callbackMessage, Pictures pictures);
  ~Win32TrayIcon() override;  // removes the icon
  Win32TrayIcon(const Win32TrayIcon&) = delete;
  Win32TrayIcon& operator=(const Win32TrayIcon&) = delete;

  // TrayPort
  void SetEnabled(bool enabled) override;
  void SetHint(TextView hint) override;
  void SetPicture(TrayPicture picture) override;
  void ShowBalloon(const TrayBalloon& balloon) override;

  // The message Explorer broadcasts to top-level windows when the taskbar has
  // been created again.
  static UINT TaskbarCreatedMessage();
  void OnTaskbarCreated();

  // The click that the callback message's lParam reports, if any.
  TrayClick ClickFromCallback(LPARAM lParam) const;
  // With the shell's select notifications (NOTIFYICON_VERSION accepted), a
  // click arrives as NIN_SELECT / NIN_KEYSELECT (left) or WM_CONTEXTMENU
  // (right) after the raw button messages; without them, as the button-up
  // messages alone.
  static TrayClick ClassifyNotification(UINT notification, bool selectNotifications);

  bool Enabled() const { return enabled_; }
  // The icon of the current picture, which the shell shows while the icon is shown.
  HICON CurrentIcon() const;
  // The shell holds the icon now.
  bool Shown() const { return shown_; }
  // Whether the shell accepted the last change (add, tip, balloon or removal).
  bool LastChangeAccepted() const { return lastChangeAccepted_; }

 private:
  NOTIFYICONDATAW Data(UINT flags) const;
  void Add();
  void Remove();
  bool Notify(DWORD message, NOTIFYICONDATAW& data);

  HWND owner_;
  UINT callbackMessage_;
  Pictures pictures_;
  TrayPicture picture_ = TrayPicture::Disconnected;
  Text hint_;
  bool enabled_ = false;
  bool shown_ = false;
  bool selectNotifications_ = false;
  bool lastChangeAccepted_ = false;
};

}  // namespace dezor::win32
