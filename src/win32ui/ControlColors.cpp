/*
 * Keeps optional text and background colours by control id, with one background for the dialog,
 * and looks them up when a colour message arrives. The setters only record a colour, so the caller
 * has to repaint the control to make a change visible. Brushes are cached by colour and belong to
 * this object until its destructor, so it must outlive painting with them.
 */
#include "win32ui/ControlColors.h"

namespace dezor::win32ui {

ControlColors::~ControlColors() {
  for (const auto& [color, brush] : brushes_) DeleteObject(brush);
}

void ControlColors::SetTextColor(int controlId, COLORREF color) { controls_[controlId].text = color; }

void ControlColors::ResetTextColor(int controlId) {
  const auto found = controls_.find(controlId);
  // The entry stays, since it may still hold a background; ForControl treats an entry without
  // either colour like a missing one.
  if (found != controls_.end()) found->second.text.reset();
}

std::optional<COLORREF> ControlColors::TextColor(int controlId) const {
  const auto found = controls_.find(controlId);
  return found == controls_.end() ? std::nullopt : found->second.text;
}

void ControlColors::SetBackground(int controlId, COLORREF color) {
  controls_[controlId].background = color;
  BrushFor(color);
}

void ControlColors::SetDialogBackground(COLORREF color) {
  dialogBackground_ = color;
  BrushFor(color);
}

HBRUSH ControlColors::BrushFor(COLORREF color) {
  auto found = brushes_.find(color);
  // Controls of the same colour share one brush. A brush stays in the map when its colour is
  // replaced, so a handle already returned remains valid.
  if (found == brushes_.end()) found = brushes_.emplace(color, CreateSolidBrush(color)).first;
  return found->second;
}

std::optional<HBRUSH> ControlColors::ForControl(UINT message, HDC dc, HWND control) {
  const auto found = controls_.find(GetDlgCtrlID(control));
  if (found == controls_.end()) return std::nullopt;
  const Colors& colors = found->second;
  if (!colors.text && !colors.background) return std::nullopt;

  ::SetTextColor(dc, colors.text.value_or(GetSysColor(COLOR_WINDOWTEXT)));
  if (colors.background) {
    SetBkColor(dc, *colors.background);
    return BrushFor(*colors.background);
  }
  // Only the text colour is the control's own: keep the usual background,
  // white in edit boxes and the dialog's colour elsewhere.
  if (message == WM_CTLCOLOREDIT) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }
  const COLORREF face = dialogBackground_.value_or(GetSysColor(COLOR_BTNFACE));
  SetBkColor(dc, face);
  // The system owns the brush from GetSysColorBrush, so it is kept out of the map whose brushes
  // the destructor deletes.
  return dialogBackground_ ? BrushFor(face) : GetSysColorBrush(COLOR_BTNFACE);
}

std::optional<HBRUSH> ControlColors::ForDialog(HDC dc) {
  if (!dialogBackground_) return std::nullopt;
  SetBkColor(dc, *dialogBackground_);
  return BrushFor(*dialogBackground_);
}

}  // namespace dezor::win32ui
