#pragma once
// The main window's set-up step: it runs 100 ms after each showing of the
// window (the `mainshow` timer) and fills the window from the session and the
// saved selection.
#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowState.h"

namespace dezor {

// Everything but disabling the timer: the area and line lists, the check
// digests, the game tab's visibility, the line caption, the local and chosen
// DNS (only while MainSetUpPending); then the three pages, the restored
// game selection and tab, the game button's caption; MainSetUpPending ends.
void RunMainWindowSetup(MainWindowState& state, ClientContext& context);

}  // namespace dezor
