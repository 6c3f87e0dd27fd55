/*
 * Brings dialog controls in line with a model's state and reads user input back from them. Each
 * Render function finds its control by id, does nothing if there is none, and finishes with the
 * enabled state and the visibility. The helpers compare before they write, which keeps repeated
 * rendering from repainting. Text colours take a detour: they are recorded in the window's
 * ControlColors and take effect at the next paint.
 */
#include "win32ui/ControlRender.h"

#include <vector>

#include "win32ui/WideText.h"

namespace dezor::win32ui {

namespace {

// WS_VISIBLE of the control itself: IsWindowVisible would also answer false
// for every control of a dialog that is not shown yet.
void SetVisible(HWND control, bool visible) {
  const bool shown = (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
  // SW_SHOWNA shows the control without activating it, so rendering does not disturb the active
  // window.
  if (shown != visible) ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
}

void SetEnabled(HWND control, bool enabled) {
  if ((IsWindowEnabled(control) != FALSE) != enabled) EnableWindow(control, enabled ? TRUE : FALSE);
}

COLORREF ToColorRef(const Rgb& color) { return RGB(color.red, color.green, color.blue); }

void SetTextColor(DialogWindow& window, int controlId, HWND control, const std::optional<Rgb>& color) {
  ControlColors& colors = window.Colors();
  const std::optional<COLORREF> wanted =
      color ? std::optional<COLORREF>(ToColorRef(*color)) : std::nullopt;
  // Both sides are optionals, so having no colour also equals having no colour, and the repaint
  // below is skipped.
  if (colors.TextColor(controlId) == wanted) return;
  if (wanted) {
    colors.SetTextColor(controlId, *wanted);
  } else {
    colors.ResetTextColor(controlId);
  }
  // The control asks for its colours only while it paints, so without this the old colour would
  // stay on screen.
  InvalidateRect(control, nullptr, TRUE);
}

bool HasEditField(HWND comboBox) {
  // CBS_DROPDOWNLIST (3) is made of the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2), so testing
  // for a nonzero result would not do: a CBS_DROPDOWN box yields 2, which differs from 3, and has
  // an edit field.
  return (GetWindowLongPtrW(comboBox, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
}

Text ComboItem(HWND comboBox, int index) {
  const LRESULT length = SendMessageW(comboBox, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR || length <= 0) return {};
  // The reported length leaves out the terminating zero that CB_GETLBTEXT writes: an item of 5
  // characters needs 6 units here and is cut back to 5 below.
  Text item(static_cast<std::size_t>(length) + 1, u'\0');
  const LRESULT copied = SendMessageW(comboBox, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(item.data()));
  item.resize(copied == CB_ERR ? 0 : static_cast<std::size_t>(copied));
  return item;
}

bool ComboItemsEqual(HWND comboBox, const std::vector<Text>& items) {
  const LRESULT count = SendMessageW(comboBox, CB_GETCOUNT, 0, 0);
  // Lists of different length are told apart without fetching any text.
  if (count != static_cast<LRESULT>(items.size())) return false;
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (ComboItem(comboBox, static_cast<int>(index)) != items[index]) return false;
  }
  return true;
}

void SetComboItems(HWND comboBox, const std::vector<Text>& items) {
  // Redrawing is off during the rebuild so that the half-filled list is not painted; it has to be
  // turned on again and the box invalidated afterwards. CB_RESETCONTENT also drops the selection,
  // which the caller must set anew.
  SendMessageW(comboBox, WM_SETREDRAW, FALSE, 0);
  SendMessageW(comboBox, CB_RESETCONTENT, 0, 0);
  for (const Text& item : items) {
    SendMessageW(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item)));
  }
  SendMessageW(comboBox, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(comboBox, nullptr, TRUE);
}

}  // namespace

void RenderLabel(DialogWindow& window, int controlId, const Label& label) {
  const HWND control = window.Item(controlId);
  if (!control) return;
  SetTextColor(window, controlId, control, label.fontColor);
  SetTextIfChanged(control, label.text);
  SetEnabled(control, label.enabled);
  SetVisible(control, label.visible);
}

void RenderButton(DialogWindow& window, int controlId, const Button& button) {
  const HWND control = window.Item(controlId);
  if (!control) return;
  SetTextIfChanged(control, button.text);
  SetEnabled(control, button.enabled);
  SetVisible(control, button.visible);
}

void RenderEdit(DialogWindow& window, int controlId, const Edit& edit) {
  const HWND control = window.Item(controlId);
  if (!control) return;
  SetTextIfChanged(control, edit.text);
  SetEnabled(control, edit.enabled);
  SetVisible(control, edit.visible);
}

void RenderCheckBox(DialogWindow& window, int controlId, const CheckBox& checkBox) {
  const HWND control = window.Item(controlId);
  if (!control) return;
  SetTextIfChanged(control, checkBox.text);
  const WPARAM check = checkBox.checked ? BST_CHECKED : BST_UNCHECKED;
  // A third state, BST_INDETERMINATE, equals neither wanted value and is therefore overwritten.
  if (static_cast<WPARAM>(SendMessageW(control, BM_GETCHECK, 0, 0)) != check) {
    SendMessageW(control, BM_SETCHECK, check, 0);
  }
  SetEnabled(control, checkBox.enabled);
  SetVisible(control, checkBox.visible);
}

void RenderComboBox(DialogWindow& window, int controlId, const ComboBox& comboBox) {
  const HWND control = window.Item(controlId);
  if (!control) return;
  // The items come before the selection, because replacing them clears it and the index refers to
  // the new list.
  if (!ComboItemsEqual(control, comboBox.items)) SetComboItems(control, comboBox.items);

  const int count = static_cast<int>(comboBox.items.size());
  // An index outside the list counts as no selection: with 3 items, 0 to 2 are valid and 3 is not.
  const bool valid = comboBox.selected && *comboBox.selected >= 0 && *comboBox.selected < count;
  // -1 is also CB_ERR, which CB_GETCURSEL returns when nothing is selected, so the comparison
  // covers that case; passed to CB_SETCURSEL it clears the selection.
  const LRESULT wanted = valid ? *comboBox.selected : -1;
  if (SendMessageW(control, CB_GETCURSEL, 0, 0) != wanted) {
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
  }
  // A drop-down list shows only its items; a combo box with an edit field
  // shows the model's text while no item is selected.
  if (!valid && HasEditField(control)) SetTextIfChanged(control, comboBox.text);

  SetEnabled(control, comboBox.enabled);
  SetVisible(control, comboBox.visible);
}

Text ReadEdit(const DialogWindow& window, int controlId) { return WindowTextOf(window.Item(controlId)); }

bool ReadChecked(const DialogWindow& window, int controlId) {
  // An indeterminate box reads as not checked.
  return SendMessageW(window.Item(controlId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::optional<int> ReadComboSelection(const DialogWindow& window, int controlId) {
  const LRESULT selected = SendMessageW(window.Item(controlId), CB_GETCURSEL, 0, 0);
  if (selected == CB_ERR || selected < 0) return std::nullopt;
  return static_cast<int>(selected);
}

Text ReadComboText(const DialogWindow& window, int controlId) {
  const HWND control = window.Item(controlId);
  // With an edit field the text may match no item, so it is read from the window; otherwise it is
  // the selected item's text, or empty without a selection.
  if (HasEditField(control)) return WindowTextOf(control);
  const std::optional<int> selected = ReadComboSelection(window, controlId);
  return selected ? ComboItem(control, *selected) : Text{};
}

void FocusControl(DialogWindow& window, int controlId) {
  const HWND control = window.Item(controlId);
  if (!control) return;
  // TRUE says that the first parameter is a window handle; with FALSE it would be taken as a
  // direction, next or previous control.
  SendMessageW(window.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

}  // namespace dezor::win32ui
