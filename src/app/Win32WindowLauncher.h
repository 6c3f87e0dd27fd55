#pragma once
// Opens the client's modal windows on Windows: each call creates the window
// class with a fresh model, runs it modally and frees it when it closes. The
// speed-test window is the application's own and is handed over once.
#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "core/netconfig/NetworkChanges.h"
#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowModel.h"
#include "core/ui/WindowLauncher.h"
#include "win32ui/DialogWindow.h"
#include "win32ui/SpeedTestWindow.h"

namespace dezor::app {

class Win32WindowLauncher final : public WindowLauncher {
 public:
  explicit Win32WindowLauncher(HINSTANCE module) : module_(module) {}

  // The context and the main window's model exist only after the launcher,
  // which the context itself refers to; they are attached before any window
  // is opened.
  void Attach(ClientContext& context, MainWindowModel& mainWindow, NetworkChanges& network) {
    context_ = &context;
    mainWindow_ = &mainWindow;
    network_ = &network;
  }

  void ShowLoginWindow() override;
  void ShowUpdatePrompt() override;
  void ShowRegistrationDialog() override;
  void ShowPasswordDialog() override;
  void ShowSettingsDialog() override;
  void ShowGameChooser() override;
  void ShowHealthWindow() override;
  // Busy (nothing done) until the speed-test window has been attached.
  SpeedTestOutcome ShowSpeedTest(const SpeedTestLine& line) override;

  void AttachSpeedTest(win32ui::SpeedTestWindow& window) { speedTest_ = &window; }

  // Makes the handler of `window` report its failures to `onFailure`, with
  // `where` naming the window.
  using FailureSink = std::function<void(std::string_view where, const std::exception_ptr&)>;
  void SetFailureSink(FailureSink onFailure) { onFailure_ = std::move(onFailure); }

 private:
  HINSTANCE module_;
  ClientContext* context_ = nullptr;
  MainWindowModel* mainWindow_ = nullptr;
  NetworkChanges* network_ = nullptr;
  win32ui::SpeedTestWindow* speedTest_ = nullptr;
  FailureSink onFailure_;

  void Guard(win32ui::DialogWindow& window, std::string_view where) const;
};

}  // namespace dezor::app
