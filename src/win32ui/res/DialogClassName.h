#pragma once
// The window class of the client's dialogs: the system dialog class with the
// application icon. Shared by the templates and DialogWindow.
#define DEZOR_DIALOG_CLASS "DezorDialog"
