#pragma once
// The main window's side of the speed-test window, over the main window's
// state: the selection is read from `AreaTxt2` and `IPAddrTxt`, and `cesu` is
// disabled while a series runs; a refused retry asks for the focus on the line
// box. `onChanged` runs after each of these changes, so the main window
// re-renders at once.
#include <functional>

#include "core/ui/MainWindowConnectionView.h"
#include "core/ui/MainWindowState.h"
#include "core/ui/SpeedTestHost.h"

namespace dezor {

class SpeedTestMainWindowHost final : public SpeedTestHost {
 public:
  // Both must outlive the host.
  SpeedTestMainWindowHost(MainWindowState& state, MainWindowConnectionView& connection)
      : state_(state), connection_(connection) {}

  SpeedTestLine SelectedLine() const override;
  void FocusLineBox() override;
  void SeriesStarted() override;
  void SeriesEnded() override;

  std::function<void()> onChanged;

 private:
  void SetSeriesRunning(bool running);

  MainWindowState& state_;
  MainWindowConnectionView& connection_;
};

}  // namespace dezor
