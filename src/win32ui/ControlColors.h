#pragma once
// Text and background colours of single controls (the red status lines and
// notes, the coloured tab pages), answered from WM_CTLCOLOR* messages.
#include <windows.h>

#include <map>
#include <optional>

namespace dezor::win32ui {

class ControlColors {
 public:
  ControlColors() = default;
  ~ControlColors();
  ControlColors(const ControlColors&) = delete;
  ControlColors& operator=(const ControlColors&) = delete;

  void SetTextColor(int controlId, COLORREF color);
  void ResetTextColor(int controlId);  // back to the system's text colour
  void SetBackground(int controlId, COLORREF color);
  void SetDialogBackground(COLORREF color);
  // The control's own text colour; nullopt when it uses the system's.
  std::optional<COLORREF> TextColor(int controlId) const;

  // Answers WM_CTLCOLORSTATIC, WM_CTLCOLORBTN and WM_CTLCOLOREDIT (the
  // `message`) for a control with a colour of its own: sets up `dc` and
  // returns the brush to paint with. Nullopt leaves the message to the
  // dialog's default.
  std::optional<HBRUSH> ForControl(UINT message, HDC dc, HWND control);
  // Answers WM_CTLCOLORDLG; nullopt when the dialog keeps the system colour.
  std::optional<HBRUSH> ForDialog(HDC dc);

 private:
  struct Colors {
    std::optional<COLORREF> text;
    std::optional<COLORREF> background;
  };
  HBRUSH BrushFor(COLORREF color);

  std::map<int, Colors> controls_;
  std::optional<COLORREF> dialogBackground_;
  std::map<COLORREF, HBRUSH> brushes_;
};

}  // namespace dezor::win32ui
