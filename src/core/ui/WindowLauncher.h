#pragma once
// Opening the client's modal windows. Each call creates the window with its own
// model, shows it modally and frees it; it returns when the window has closed.
// Results travel through the session (LoggedIn, UpdateChoice) and through the
// main window's model, which the dialogs update themselves.
namespace dezor {

class WindowLauncher {
 public:
  virtual ~WindowLauncher() = default;
  virtual void ShowLoginWindow() = 0;         // Tfrmlogin
  virtual void ShowUpdatePrompt() = 0;        // TForm6
  virtual void ShowRegistrationDialog() = 0;  // TForm2
  virtual void ShowPasswordDialog() = 0;      // TForm4
  virtual void ShowSettingsDialog() = 0;      // the advanced settings
};

}  // namespace dezor
