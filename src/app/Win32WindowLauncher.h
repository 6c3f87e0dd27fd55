#pragma once
// Opens the client's modal windows on Windows: each call creates the window
// class with a fresh model, runs it modally and frees it when it closes. The
// speed-test window is the application's own and is handed over once.
#include <windows.h>

#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowModel.h"
#include "core/ui/WindowLauncher.h"
#include "win32ui/SpeedTestWindow.h"

namespace dezor::app {

class Win32WindowLauncher final : public WindowLauncher {
 public:
  explicit Win32WindowLauncher(HINSTANCE module) : module_(module) {}

  // The context and the main window's model exist only after the launcher,
  // which the context itself refers to; they are attached before any window
  // is opened.
  void Attach(ClientContext& context, MainWindowModel& mainWindow) {
    context_ = &context;
    mainWindow_ = &mainWindow;
  }

  void ShowLoginWindow() override;
  void ShowUpdatePrompt() override;
  void ShowRegistrationDialog() override;
  void ShowPasswordDialog() override;
  void ShowSettingsDialog() override;
  // Busy (nothing done) until the speed-test window has been attached.
  SpeedTestOutcome ShowSpeedTest(const SpeedTestLine& line) override;

  void AttachSpeedTest(win32ui::SpeedTestWindow& window) { speedTest_ = &window; }

 private:
  HINSTANCE module_;
  ClientContext* context_ = nullptr;
  MainWindowModel* mainWindow_ = nullptr;
  win32ui::SpeedTestWindow* speedTest_ = nullptr;
};

}  // namespace dezor::app
