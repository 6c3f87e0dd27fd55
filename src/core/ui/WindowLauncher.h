#pragma once
// Opening the client's modal windows. Each call creates the window with its own
// model, shows it modally and frees it; it returns when the window has closed.
// Results travel through the session (LoggedIn, UpdateChosen) and through the
// main window's model, which the dialogs update themselves.
//
// The speed-test window is the exception: it lives for the whole program and
// is not modal; showing it runs one test series, and the call returns when
// the series has ended (pending events run meanwhile).
#include "core/ui/SpeedTestHost.h"

namespace dezor {

class WindowLauncher {
 public:
  virtual ~WindowLauncher() = default;
  virtual void ShowLoginWindow() = 0;         // Tfrmlogin
  virtual void ShowUpdatePrompt() = 0;        // TForm6
  virtual void ShowRegistrationDialog() = 0;  // TForm2
  virtual void ShowPasswordDialog() = 0;      // TForm4
  virtual void ShowSettingsDialog() = 0;      // the advanced settings
  virtual void ShowGameChooser() = 0;         // TForm5
  virtual void ShowHealthWindow() = 0;        // the connection quality window
  // TForm1: tests `line`; LineBoxFocus asks the caller to focus the line box.
  virtual SpeedTestOutcome ShowSpeedTest(const SpeedTestLine& line) = 0;
};

}  // namespace dezor
