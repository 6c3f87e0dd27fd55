#pragma once
// The main window's notification-area icon. Clicks on it reach the main window
// as events; this port only changes what the icon shows.
#include "core/base/Text.h"
#include "core/base/TrayBalloon.h"

namespace dezor {

// The icon's two pictures: the connected one while a connection is up, the
// disconnected one otherwise (and at start).
enum class TrayPicture { Disconnected, Connected };

class TrayPort {
 public:
  virtual ~TrayPort() = default;
  // Shows (true) or removes (false) the icon.
  virtual void SetEnabled(bool enabled) = 0;
  // The tooltip of the icon.
  virtual void SetHint(TextView hint) = 0;
  // The picture; kept while the icon is disabled and shown when it comes back.
  virtual void SetPicture(TrayPicture picture) = 0;
  // An information balloon with a 10-second time-out; ignored while disabled.
  virtual void ShowBalloon(const TrayBalloon& balloon) = 0;
};

}  // namespace dezor
