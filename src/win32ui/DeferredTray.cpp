/*
 * Stores each setting before passing it on, so that Attach can replay the latest state into a tray
 * that arrives late or replaces another.
 */
#include "win32ui/DeferredTray.h"

namespace dezor::win32ui {

void DeferredTray::Attach(TrayPort& target) {
  target_ = &target;
  // The hint and picture first, so the icon appears with them.
  target_->SetHint(hint_);
  target_->SetPicture(picture_);
  target_->SetEnabled(enabled_);
}

void DeferredTray::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (target_) target_->SetEnabled(enabled);
}

void DeferredTray::SetHint(TextView hint) {
  // Keeps a copy of its own, because the viewed text may be gone by the time Attach needs it.
  hint_.assign(hint);
  if (target_) target_->SetHint(hint);
}

void DeferredTray::SetPicture(TrayPicture picture) {
  picture_ = picture;
  if (target_) target_->SetPicture(picture);
}

void DeferredTray::ShowBalloon(const TrayBalloon& balloon) {
  if (target_) target_->ShowBalloon(balloon);
}

}  // namespace dezor::win32ui
