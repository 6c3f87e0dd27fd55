#pragma once
// The speed-test window (TForm1): the reply list `ListBox1` and the retry
// button `Button1`. The window exists for the whole run of the program; a run
// shows it, placed relative to the main window, and empties and refills the list.
#include <vector>

#include "core/base/Text.h"
#include "core/ui/ControlState.h"

namespace dezor {

// Where a run places the window: its outer left and top edges this many pixels
// right of and below the main window's outer left and top edges.
struct WindowOffset {
  int left = 0;
  int top = 0;
};
inline constexpr WindowOffset kSpeedTestOffset{300, 20};

struct SpeedTestState {
  Text caption{u"速度测试"};
  std::vector<Text> ListBox1;
  Button Button1{u"重新测试"};
  bool visible = false;
  // Place the window at kSpeedTestOffset from the main window.
  Request place;
};

}  // namespace dezor
