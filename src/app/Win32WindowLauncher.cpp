#include "app/Win32WindowLauncher.h"

#include "win32ui/GameChooserWindow.h"
#include "win32ui/HealthWindow.h"
#include "win32ui/LoginWindow.h"
#include "win32ui/PasswordWindow.h"
#include "win32ui/RegistrationWindow.h"
#include "win32ui/SettingsWindow.h"
#include "win32ui/UpdatePromptWindow.h"

namespace dezor::app {

namespace {

// Dialogs opened from another window belong to it, so they stay above it and
// it is disabled while they are open.
HWND ActiveOwner() { return GetActiveWindow(); }

}  // namespace

void Win32WindowLauncher::Guard(win32ui::DialogWindow& window, std::string_view where) const {
  if (!onFailure_) return;
  window.SetFailureHandler([sink = onFailure_, where = std::string(where)](
                               const std::exception_ptr& failure) { sink(where, failure); });
}

void Win32WindowLauncher::ShowLoginWindow() {
  // The login window is the first window the user sees: it has no owner, so
  // it gets its own task-bar button while the main window is still hidden.
  win32ui::LoginWindow window(*context_, *mainWindow_);
  Guard(window, "login window");
  window.RunModal(module_, nullptr);
}

void Win32WindowLauncher::ShowUpdatePrompt() {
  win32ui::UpdatePromptWindow window(*context_);
  Guard(window, "update prompt");
  window.RunModal(module_, ActiveOwner());
}

void Win32WindowLauncher::ShowRegistrationDialog() {
  win32ui::RegistrationWindow window(*context_, mainWindow_->Connection());
  Guard(window, "registration window");
  window.RunModal(module_, ActiveOwner());
}

void Win32WindowLauncher::ShowPasswordDialog() {
  win32ui::PasswordWindow window(*context_);
  Guard(window, "password window");
  window.RunModal(module_, ActiveOwner());
}

void Win32WindowLauncher::ShowSettingsDialog() {
  win32ui::SettingsWindow window(*context_, mainWindow_->HotKey(), *network_,
                                 mainWindow_->Connection());
  Guard(window, "settings window");
  window.RunModal(module_, ActiveOwner());
}

void Win32WindowLauncher::ShowHealthWindow() {
  win32ui::HealthWindow window(*context_, mainWindow_->Health());
  Guard(window, "connection quality window");
  window.RunModal(module_, ActiveOwner());
}

void Win32WindowLauncher::ShowGameChooser() {
  win32ui::GameChooserWindow window(*context_, mainWindow_->MutableState());
  Guard(window, "game chooser");
  window.RunModal(module_, ActiveOwner());
}

SpeedTestOutcome Win32WindowLauncher::ShowSpeedTest(const SpeedTestLine& line) {
  if (!speedTest_) return SpeedTestOutcome::Busy;
  return speedTest_->Run(line);
}

}  // namespace dezor::app
