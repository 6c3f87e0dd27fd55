#include "core/ui/MainWindowIpChangeView.h"

#include <algorithm>

#include "core/ui/MessageBoxes.h"

namespace dezor {

void MainWindowIpChangeView::FocusLine(LineNodeId row) {
  if (state_.vt1.IsFocused(row)) return;
  state_.vt1.SetFocused(row);
  ++state_.vt1Revision;
}

void MainWindowIpChangeView::SelectLine(TextView name) {
  ComboBox& lines = state_.IPAddrTxt;
  const auto found = std::find(lines.items.begin(), lines.items.end(), name);
  if (found == lines.items.end()) {
    lines.selected.reset();
    lines.text.clear();
    return;
  }
  lines.selected = static_cast<int>(found - lines.items.begin());
}

void MainWindowIpChangeView::ShowChangeStatus(TextView text) {
  state_.statuslabel.fontColor = kRed;
  state_.statuslabel.text = Text(text);
}

void MainWindowIpChangeView::ShowWarning(TextView text) { ShowWarningBox(context_, text); }

}  // namespace dezor
