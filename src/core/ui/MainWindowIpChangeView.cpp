/*
 * Applies the IP change's choices to the main window's state: the tree's revision rises only when
 * the focus really moves to another row, and a line name the box does not list empties its text.
 */
#include "core/ui/MainWindowIpChangeView.h"

#include "core/ui/MessageBoxes.h"

namespace dezor {

void MainWindowIpChangeView::FocusLine(LineNodeId row) {
  if (state_.vt1.IsFocused(row)) return;
  state_.vt1.SetFocused(row);
  ++state_.vt1Revision;
}

void MainWindowIpChangeView::SelectLine(TextView name) {
  ComboBox& lines = state_.IPAddrTxt;
  lines.selected = lines.IndexOf(name);
  if (!lines.selected) lines.text.clear();
}

void MainWindowIpChangeView::ShowChangeStatus(TextView text) {
  state_.statuslabel.fontColor = kRed;
  state_.statuslabel.text = Text(text);
}

void MainWindowIpChangeView::ShowWarning(TextView text) { ShowWarningBox(context_, text); }

}  // namespace dezor
