#pragma once
// A dialog that shows a window model: the common event cycle of the client's
// windows. Each forwarded event first pushes what the user typed or chose into
// the model, then runs the model's handler, renders every control from the
// model's state and closes the dialog when the model asks for it.
//
// Before a handler lets messages run — the pending-event pump of a wait, a
// modal window, a message box — the controls are rendered as the model stands
// at that moment (OnNestedPump), so progress and status texts are on screen
// meanwhile, also behind a modal prompt. A message posted at the start of each
// event does the same in the first message loop that does not announce
// itself. One-shot requests (focus, navigation) are carried out only when the
// handler has returned.
#include <windows.h>

#include "win32ui/DialogWindow.h"

namespace dezor::win32ui {

class ModelDialog : public DialogWindow {
 protected:
  // Runs `handler` (a callable without arguments) as one event of the model.
  template <typename Handler>
  void Forward(Handler&& handler) {
    BeginEvent();
    handler();
    EndEvent();
  }

  // The user's input into the model's state.
  virtual void PushInput() {}
  // The model's state into the controls; `withRequests` also carries out the
  // model's one-shot requests.
  virtual void Render(bool withRequests) = 0;
  virtual bool CloseRequested() const = 0;
  // The window is shown for the first time.
  virtual void OnFirstShow() {}

  // Handles the first WM_SHOWWINDOW and the render while busy; a window class
  // that overrides it passes other messages on to it.
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnNestedPump() override { Render(false); }

 private:
  void BeginEvent();
  void EndEvent();

  bool shown_ = false;
};

}  // namespace dezor::win32ui
