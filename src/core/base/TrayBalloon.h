#pragma once
// An information balloon of the main window's tray icon (10-second time-out).
#include "core/base/Text.h"

namespace dezor {

struct TrayBalloon {
  Text title;
  Text text;

  bool operator==(const TrayBalloon&) const = default;
};

}  // namespace dezor
