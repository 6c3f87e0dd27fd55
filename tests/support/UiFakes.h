#pragma once
// Recording fakes of the ports and services the window models call, for tests.
// Fakes that take a CallLog append one entry per call, so a test can check the
// order of calls across several of them.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/ports/FileSystemPort.h"
#include "core/ports/ProcessExitPort.h"
#include "core/ports/PromptPort.h"
#include "core/ports/ShellPort.h"
#include "core/ports/TrayPort.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/WindowLauncher.h"
#include "core/vpn/ConnectionStatus.h"

namespace dezor::test {

using CallLog = std::vector<std::string>;

// Answers boxes from a queue; without a queued answer a Yes/No box is closed
// (No) and an OK box confirmed.
class RecordingPrompt final : public PromptPort {
 public:
  PromptAnswer ShowMessage(const PromptRequest& request) override {
    requests.push_back(request);
    // A modal box processes the window's messages while it is up.
    if (whileShown) whileShown();
    if (!answers.empty()) {
      const PromptAnswer answer = answers.front();
      answers.pop_front();
      return answer;
    }
    return request.buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Ok;
  }
  std::vector<Text> Texts() const {
    std::vector<Text> texts;
    for (const PromptRequest& request : requests) texts.push_back(request.text);
    return texts;
  }

  std::vector<PromptRequest> requests;
  std::deque<PromptAnswer> answers;
  std::function<void()> whileShown;
};

class RecordingShell final : public ShellPort {
 public:
  bool OpenAddress(TextView address) override {
    opened.emplace_back(address);
    return succeeds;
  }
  std::vector<Text> opened;
  bool succeeds = true;  // whether the system found a handler
};

class RecordingTray final : public TrayPort {
 public:
  explicit RecordingTray(CallLog& log) : log_(log) {}
  void SetEnabled(bool on) override {
    enabled = on;
    log_.push_back(on ? "tray on" : "tray off");
  }
  void SetHint(TextView text) override { hint = Text(text); }
  void SetPicture(TrayPicture picture) override { pictures.push_back(picture); }
  void ShowBalloon(const TrayBalloon& balloon) override { balloons.push_back(balloon); }

  bool enabled = false;
  Text hint;
  std::vector<TrayPicture> pictures;  // every picture asked for, in order
  std::vector<TrayBalloon> balloons;

 private:
  CallLog& log_;
};

// Logs each deletion by file name and passes it on.
class LoggedFileSystem final : public FileSystemPort {
 public:
  LoggedFileSystem(FileSystemPort& inner, CallLog& log) : inner_(inner), log_(log) {}
  bool DeleteFileIfExists(TextView path) override {
    const std::size_t slash = path.find_last_of(u"\\/");
    const TextView name = slash == TextView::npos ? path : path.substr(slash + 1);
    log_.push_back("delete " + TextToUtf8(name));
    return inner_.DeleteFileIfExists(path);
  }

 private:
  FileSystemPort& inner_;
  CallLog& log_;
};

// Logs each exit request as "exit <code>" and passes it on.
class LoggedProcessExit final : public ProcessExitPort {
 public:
  LoggedProcessExit(ProcessExitPort& inner, CallLog& log) : inner_(inner), log_(log) {}
  void ExitNow(int exitCode) override {
    log_.push_back("exit " + std::to_string(exitCode));
    inner_.ExitNow(exitCode);
  }

 private:
  ProcessExitPort& inner_;
  CallLog& log_;
};

// Runs what the test scripted for each window in place of showing it.
// A connection that stands where the test puts it.
class SetConnectionStatus final : public ConnectionStatus {
 public:
  ConnectionPhase Phase() const override { return phase; }
  void SetConnected(bool connected) {
    phase = connected ? ConnectionPhase::Connected : ConnectionPhase::Idle;
  }
  ConnectionPhase phase = ConnectionPhase::Idle;
};

class ScriptedLauncher final : public WindowLauncher {
 public:
  void ShowLoginWindow() override { Run("login", onLogin); }
  void ShowUpdatePrompt() override { Run("update", onUpdatePrompt); }
  void ShowRegistrationDialog() override { Run("registration", onRegistration); }
  void ShowPasswordDialog() override { Run("password", onPassword); }
  void ShowSettingsDialog() override { Run("settings", onSettings); }
  void ShowGameChooser() override { Run("gamechooser", onGameChooser); }
  void ShowHealthWindow() override { Run("health", nullptr); }
  SpeedTestOutcome ShowSpeedTest(const SpeedTestLine& line) override {
    shown.push_back("speedtest");
    speedTestLines.push_back(line);
    return speedTestOutcome;
  }

  std::function<void()> onLogin, onUpdatePrompt, onRegistration, onPassword, onSettings,
      onGameChooser;
  std::vector<SpeedTestLine> speedTestLines;
  SpeedTestOutcome speedTestOutcome = SpeedTestOutcome::Ran;
  std::vector<std::string> shown;

 private:
  void Run(const char* window, const std::function<void()>& script) {
    shown.push_back(window);
    if (script) script();
  }
};

class RecordingServices final : public MainWindowServices {
 public:
  explicit RecordingServices(CallLog& log) : log_(log) {}

  void CreateRasComponents() override { Log("CreateRasComponents"); }
  void FreeRasComponents() override { Log("FreeRasComponents"); }
  // Counted apart from the call log, which the tests compare step for step.
  void SizeRouteLists() override { ++routeListSizings; }
  bool RebuildAreaLists() override {
    Log("RebuildAreaLists");
    return rebuildSucceeds;
  }
  void SelectFirstArea() override { Log("SelectFirstArea"); }
  void ListCurrentAreaLines() override { Log("ListCurrentAreaLines"); }
  void getlocaldns() override { Log("getlocaldns"); }
  void RefreshLineList() override { Log("RefreshLineList"); }
  void AddGameRoutes() override { Log("AddGameRoutes"); }
  void DeleteGameRoutes() override { Log("DeleteGameRoutes"); }
  std::vector<AdapterReport> ReadAdapters() override {
    Log("ReadAdapters");
    return adapters;
  }

  bool rebuildSucceeds = true;
  int routeListSizings = 0;
  std::vector<AdapterReport> adapters;
  // Called after each logged call with its name.
  std::function<void(const std::string&)> onCall;

 private:
  void Log(const std::string& call) {
    log_.push_back(call);
    if (onCall) onCall(call);
  }
  CallLog& log_;
};

}  // namespace dezor::test
