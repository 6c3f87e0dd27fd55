#include "app/ClientApplication.h"

#include <string>

#include "core/diagnostics/ProgramVersion.h"
#include "core/diagnostics/StartLine.h"
#include "core/settings/ServiceProfileOverrides.h"
#include "core/ui/SettingsDialogModel.h"
#include "core/vpn/TunnelClientAddress.h"

namespace dezor::app {

namespace {

// The folder of dezor.exe with a trailing backslash; empty when it cannot be
// read (the close step then deletes nothing rather than guess a folder).
Text ProgramFolder(HINSTANCE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  path.resize(slash + 1);
  return Text(path.begin(), path.end());
}

}  // namespace

ClientApplication::ClientApplication(HINSTANCE module)
    : module_(module),
      profile_(LoadServiceProfile(registry_, keys_).profile),
      launcher_(module),
      context_{session_, title_,  localizer_, profile_, settings_, loggedHttp_,     registry_, loop_,
               systemFacts_, prompt_, shell_, tray_,      files_,   launcher_, services_, log_,
               process_},
      mainModel_(context_, {clipboard_, batchProbes_, batchPacer_, healthProber_}, ConnectionPortsFor(),
                 IpChangePortsFor()),
      mainWindow_(context_, mainModel_, tray_) {
  context_.simulatedNetwork = SimulatedNetworkRequested(registry_, keys_);
  context_.healthProbing = HealthProbingEnabled(registry_, keys_);
  session_.AppDir = ProgramFolder(module);
  launcher_.Attach(context_, mainModel_, network_);
  launcher_.AttachSpeedTest(speedTest_);
  speedTestHost_.onChanged = [this] { mainWindow_.Render(); };
  services_.Attach(mainModel_.Lines());
  loop_.SetAfterTask([this] { mainWindow_.Render(); });
  windowsLoop_.SetFailureHandler(
      [this](const std::exception_ptr& failure) { OnFailure("timer or task", failure); });
  mainWindow_.SetFailureHandler(
      [this](const std::exception_ptr& failure) { OnFailure("main window", failure); });
  speedTest_.SetFailureHandler(
      [this](const std::exception_ptr& failure) { OnFailure("speed-test window", failure); });
  launcher_.SetFailureSink([this](std::string_view where, const std::exception_ptr& failure) {
    OnFailure(where, failure);
  });
}

void ClientApplication::OnFailure(std::string_view where, const std::exception_ptr& failure) {
  failures_.Report(where, DescribeFailure(failure));
  // What the failed handler changed before it failed, or the end of the
  // client, reaches the window.
  try {
    mainWindow_.Render();
  } catch (...) {
    failures_.Report("main window rendering", DescribeFailure(std::current_exception()));
  }
}

std::unique_ptr<sim::SimulatedMachine> ClientApplication::SimulatedMachineIfRequested() {
  if (!SimulatedNetworkRequested(registry_, keys_)) return nullptr;
  return std::make_unique<sim::SimulatedMachine>(loop_, SimulatedDropSeconds(registry_, keys_));
}

RasPort& ClientApplication::Ras() {
  if (simulatedMachine_) return simulatedMachine_->Ras();
  return windowsRas_;
}

MachineNetworkPorts ClientApplication::NetworkPortsFor() {
  sim::SimulatedMachine* machine = simulatedMachine_.get();
  return MachineNetworkPorts{
      .routes = machine ? machine->Routes() : static_cast<RoutePort&>(windowsRoutes_),
      .ras = Ras(),
      .registry = machine ? machine->Registry() : static_cast<RegistryPort&>(registry_),
      .services = machine ? machine->Services() : static_cast<ServiceControlPort&>(windowsServices_),
      .systemFacts = systemFacts_,
      .loop = loop_,
      .log = log_,
      .journalKey = keys_.journal,
      .tunnelClientAddress = [this] { return TunnelClientAddress(Ras(), mainModel_.Connection().Record()); },
  };
}

// The engine's phonebook entries are journaled, so that what a kill leaves of
// them is deleted at the next start.
ConnectionPorts ClientApplication::ConnectionPortsFor() { return {network_.Ras(), network_, clock_}; }

IpChangePorts ClientApplication::IpChangePortsFor() {
  BrowserDataPort& browserData =
      simulatedMachine_ ? static_cast<BrowserDataPort&>(simulatedBrowserData_) : windowsBrowserData_;
  return {browserData, hotKeys_};
}

void ClientApplication::LogSimulatedRoutes(std::string_view when) {
  if (!simulatedMachine_) return;
  const std::vector<std::string> lines = simulatedMachine_->RouteLines();
  log_.Write(LogLevel::Info, "simnet",
             Utf8ToText("route table " + std::string(when) + ": " + std::to_string(lines.size()) +
                        " routes"));
  for (const std::string& line : lines) log_.Write(LogLevel::Info, "simnet", Utf8ToText("  " + line));
}

int ClientApplication::Run() {
  log_.Write(LogLevel::Info, "app", StartLine(kProgramVersion, systemFacts_, context_.simulatedNetwork));
  // Before anything else touches the network: what a run that crashed or was
  // killed left changed is put back.
  network_.UndoLeftovers();
  LogSimulatedRoutes("at start");
  network_.SetAfterComposite(
      [this](std::string_view composite) { LogSimulatedRoutes("after " + std::string(composite)); });
  bool created = false;
  try {
    created = mainWindow_.Create(module_);
  } catch (...) {
    // The create step itself (outside any window's handler) failed.
    OnFailure("main window create step", std::current_exception());
  }
  if (!created) return mainModel_.State().exitCode.value_or(1);
  speedTest_.Create(module_, mainWindow_.Handle());
  // The settings window that is never shown: its create step loads the DNS
  // choice, the IP change's hot key and automatic change, the redial, and the
  // minimize and stop-local options into the mirrors, and registers the hot
  // key on the main window.
  hotKeys_.Attach(mainWindow_.Handle());
  SettingsDialogModel(context_, mainModel_.HotKey(), network_, mainModel_.Connection()).FormCreate();

  MSG message;
  while (!loop_.Terminating() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    try {
      if (!mainWindow_.TranslateDialogMessage(message) &&
          !speedTest_.TranslateDialogMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    } catch (...) {
      // A window without its own handler; the failure is judged the same way.
      OnFailure("message loop", std::current_exception());
    }
  }
  const int exitCode = mainModel_.State().exitCode.value_or(0);
  log_.Write(LogLevel::Info, "app", u"ended with exit code " + Utf8ToText(std::to_string(exitCode)));
  // Whatever ended the loop (a failed close step among others), the process
  // ends here at once, as the close step ends it: the batch test's workers
  // may be blocked in an echo or a name lookup, and nothing waits for them.
  process_.ExitNow(exitCode);
}

}  // namespace dezor::app
