#pragma once
// Puts the control states of a window model (core/ui/ControlState.h) into the
// controls of a dialog, and reads what the user typed or chose back out.
//
// Rendering is idempotent and cheap to repeat: a text, a check mark, a
// selection or a combo box's item list is only touched when it differs from
// what the control shows, so re-rendering after every event neither flickers
// nor moves an edit box's caret. Setting an edit box's text still sends
// EN_CHANGE to the dialog; windows must not take EN_CHANGE for user input.
//
// The one-shot requests of the models (a navigation, a focus move) are carried
// out once per serial through RequestTracker and FocusTracker.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "core/ui/ControlState.h"
#include "win32ui/DialogWindow.h"

namespace dezor::win32ui {

// Static texts and group boxes: text, visibility, enabled state and font
// colour (through the window's ControlColors; the system's text colour when
// the label has none).
void RenderLabel(DialogWindow& window, int controlId, const Label& label);
void RenderButton(DialogWindow& window, int controlId, const Button& button);
void RenderEdit(DialogWindow& window, int controlId, const Edit& edit);
// Check boxes and radio buttons.
void RenderCheckBox(DialogWindow& window, int controlId, const CheckBox& checkBox);
// Items (replaced only when the list changed), selection, and, while nothing
// is selected, the text of a combo box that has an edit field.
void RenderComboBox(DialogWindow& window, int controlId, const ComboBox& comboBox);

Text ReadEdit(const DialogWindow& window, int controlId);
bool ReadChecked(const DialogWindow& window, int controlId);
// The selected item's index; nullopt when none is selected.
std::optional<int> ReadComboSelection(const DialogWindow& window, int controlId);
// The text a combo box shows (its edit field's text for typed-in values).
Text ReadComboText(const DialogWindow& window, int controlId);

// Moves the keyboard focus to a control the way the dialog manager does (the
// default button follows, an edit box's text is selected).
void FocusControl(DialogWindow& window, int controlId);

// Remembers the serial of the last request carried out.
class RequestTracker {
 public:
  // True once for each new serial of `request`; false for the initial,
  // never-raised request.
  bool Take(const Request& request) {
    if (request.serial == lastSerial_) return false;
    lastSerial_ = request.serial;
    return true;
  }

 private:
  std::uint32_t lastSerial_ = 0;
};

template <typename ControlId>
class FocusTracker {
 public:
  // The control to focus, once for each new focus request.
  std::optional<ControlId> Take(const FocusRequest<ControlId>& request) {
    if (request.serial == lastSerial_) return std::nullopt;
    lastSerial_ = request.serial;
    return request.target;
  }

 private:
  std::uint32_t lastSerial_ = 0;
};

}  // namespace dezor::win32ui
