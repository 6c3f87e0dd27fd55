#pragma once
// What the speed-test window needs of the main window: the selected area and
// line (the texts of `AreaTxt2` and `IPAddrTxt`), the focus on the line box when
// a run is refused, and the news that a series starts and ends, so that `cesu`
// stays disabled exactly while one runs.
#include "core/base/Text.h"

namespace dezor {

// The texts of the area box and the line box as the main window shows them.
struct SpeedTestLine {
  Text area;
  Text line;
};

enum class SpeedTestOutcome {
  LineBoxFocus,  // no line chosen: the caller puts the focus on the line box
  Ran,           // the window was shown and a series ran (or the catalogue failed)
  Busy,          // a series is already running; nothing was done
};

class SpeedTestHost {
 public:
  virtual ~SpeedTestHost() = default;
  // The texts as they are now; read again for every reply.
  virtual SpeedTestLine SelectedLine() const = 0;
  // A run started from the speed-test window itself was refused.
  virtual void FocusLineBox() = 0;
  virtual void SeriesStarted() = 0;
  virtual void SeriesEnded() = 0;
};

}  // namespace dezor
