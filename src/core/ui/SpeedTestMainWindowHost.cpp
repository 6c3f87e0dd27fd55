#include "core/ui/SpeedTestMainWindowHost.h"

namespace dezor {

SpeedTestLine SpeedTestMainWindowHost::SelectedLine() const {
  return {state_.AreaTxt2.SelectedText(), state_.IPAddrTxt.SelectedText()};
}

void SpeedTestMainWindowHost::FocusLineBox() {
  state_.focusIPAddrTxt.Raise();
  if (onChanged) onChanged();
}

void SpeedTestMainWindowHost::SeriesStarted() { SetCesuEnabled(false); }

void SpeedTestMainWindowHost::SeriesEnded() { SetCesuEnabled(true); }

void SpeedTestMainWindowHost::SetCesuEnabled(bool enabled) {
  state_.cesu.enabled = enabled;
  if (onChanged) onChanged();
}

}  // namespace dezor
