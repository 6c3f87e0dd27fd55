#pragma once
// The tray icon as the window models see it, before and after the main window
// exists. The application builds the models' context before any window, so
// the models get this port; it remembers whether the icon is on, its hint and
// its picture, and forwards everything to the real icon once the main window has attached
// it. Balloons while nothing is attached are dropped, as a disabled icon drops
// them.
#include "core/ports/TrayPort.h"

namespace dezor::win32ui {

class DeferredTray final : public TrayPort {
 public:
  DeferredTray() = default;
  DeferredTray(const DeferredTray&) = delete;
  DeferredTray& operator=(const DeferredTray&) = delete;

  // From now on calls go to `target`, which first takes over the remembered
  // hint, picture and state. `target` must stay alive until Detach().
  void Attach(TrayPort& target);
  void Detach() { target_ = nullptr; }

  // TrayPort
  void SetEnabled(bool enabled) override;
  void SetHint(TextView hint) override;
  void SetPicture(TrayPicture picture) override;
  void ShowBalloon(const TrayBalloon& balloon) override;

  bool Enabled() const { return enabled_; }
  const Text& Hint() const { return hint_; }
  TrayPicture Picture() const { return picture_; }

 private:
  TrayPort* target_ = nullptr;
  bool enabled_ = false;
  Text hint_;
  TrayPicture picture_ = TrayPicture::Disconnected;
};

}  // namespace dezor::win32ui
