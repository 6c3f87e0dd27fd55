#include "core/ui/SpeedTestMainWindowHost.h"

namespace dezor {

SpeedTestLine SpeedTestMainWindowHost::SelectedLine() const {
  return {state_.AreaTxt2.SelectedText(), state_.IPAddrTxt.SelectedText()};
}

void SpeedTestMainWindowHost::FocusLineBox() {
  state_.focusIPAddrTxt.Raise();
  if (onChanged) onChanged();
}

void SpeedTestMainWindowHost::SeriesStarted() { SetSeriesRunning(true); }

void SpeedTestMainWindowHost::SeriesEnded() { SetSeriesRunning(false); }

void SpeedTestMainWindowHost::SetSeriesRunning(bool running) {
  // The connection's phase decides too: the button stays off while connected.
  connection_.SetSingleTestRunning(running);
  if (onChanged) onChanged();
}

}  // namespace dezor
