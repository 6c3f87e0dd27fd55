#pragma once
// Opens the client's modal windows on Windows: each call creates the window
// class with a fresh model, runs it modally and frees it when it closes.
#include <windows.h>

#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowModel.h"
#include "core/ui/WindowLauncher.h"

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

 private:
  HINSTANCE module_;
  ClientContext* context_ = nullptr;
  MainWindowModel* mainWindow_ = nullptr;
};

}  // namespace dezor::app
