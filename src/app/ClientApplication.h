#pragma once
// The composition root of dezor.exe: the one session, the Windows adapters of
// every port, the shared services and the main window, wired together once.
// Nothing else in the program creates a port or holds process-wide state.
#include <windows.h>

#include <exception>
#include <memory>
#include <string_view>

#include "app/Win32WindowLauncher.h"
#include "core/diagnostics/LoggedHttp.h"
#include "core/diagnostics/LoggedPinger.h"
#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/health/ThreadHealthProber.h"
#include "core/latency/ThreadProbePool.h"
#include "core/latency/ThreadProducerPacer.h"
#include "core/netconfig/MachineNetwork.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/ApplicationTitle.h"
#include "core/ui/ClientContext.h"
#include "core/ui/HandlerFailures.h"
#include "core/ui/MainWindowLineServices.h"
#include "core/ui/MainWindowModel.h"
#include "core/ui/MainWindowNetworkServices.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/SpeedTestMainWindowHost.h"
#include "platform/sim/SimBrowserData.h"
#include "platform/sim/SimulatedMachine.h"
#include "platform/win32/Win32BrowserData.h"
#include "platform/win32/Win32Clipboard.h"
#include "platform/win32/Win32DataProtection.h"
#include "platform/win32/Win32EventLoop.h"
#include "platform/win32/Win32FileLog.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32HotKeys.h"
#include "platform/win32/Win32IcmpPinger.h"
#include "platform/win32/Win32LocalClock.h"
#include "platform/win32/Win32LocaleMap.h"
#include "platform/win32/Win32ProcessExit.h"
#include "platform/win32/Win32Prompt.h"
#include "platform/win32/Win32Ras.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Routes.h"
#include "platform/win32/Win32ServiceControl.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32SystemFacts.h"
#include "platform/win32/WinHttpClient.h"
#include "win32ui/DeferredTray.h"
#include "win32ui/MainWindow.h"
#include "win32ui/ObservedEventLoop.h"
#include "win32ui/SpeedTestWindow.h"

namespace dezor::app {

class ClientApplication {
 public:
  explicit ClientApplication(HINSTANCE module);
  ClientApplication(const ClientApplication&) = delete;
  ClientApplication& operator=(const ClientApplication&) = delete;

  // Creates the main window (which holds the login) and runs the message loop
  // until the close step ends it; returns the process exit code.
  int Run();

 private:
  void OnFailure(std::string_view where, const std::exception_ptr& failure);

  HINSTANCE module_;

  // Ports.
  win32::Win32EventLoop windowsLoop_;
  // The loop the models see: after every timer tick and posted task the main
  // window re-renders, wherever the tick ran (also inside nested waits).
  win32ui::ObservedEventLoop loop_{windowsLoop_};
  win32::WinHttpClient http_;
  win32::Win32Registry registry_;
  win32::Win32DataProtection protection_;
  win32::Win32SystemFacts systemFacts_;
  win32::Win32LocaleMap localeMap_;
  win32::Win32Prompt prompt_;
  win32::Win32Shell shell_;
  win32::Win32FileSystem files_;
  win32ui::DeferredTray tray_;
  win32::Win32Clipboard clipboard_;
  // The diagnostics log, %LOCALAPPDATA%\Dezor\dezor.log.
  win32::Win32FileLog log_{win32::Win32FileLog::DefaultFolder()};
  // What the models send: every failed exchange is logged with its cause.
  LoggedHttp loggedHttp_{http_, log_};
  win32::Win32ProcessExit process_;
  // The batch latency test's echo requests.
  win32::Win32IcmpPinger batchPinger_;

  // Shared services.
  Session session_;
  ApplicationTitle title_;
  ChineseConverter converter_{&localeMap_};
  Localizer localizer_{session_, converter_};
  SettingsKeys keys_;
  ServiceProfile profile_;
  SettingsStore settings_{registry_, protection_, keys_};

  // The connection's machine: in the simulated network mode a simulated one
  // (dials connect after a moment; "simulateddropseconds" drops them; its
  // routing table and registry are its own); otherwise Windows.
  std::unique_ptr<sim::SimulatedMachine> SimulatedMachineIfRequested();
  MachineNetworkPorts NetworkPortsFor();
  ConnectionPorts ConnectionPortsFor();
  RasPort& Ras();
  // Writes the simulated machine's routing table to the log.
  void LogSimulatedRoutes(std::string_view when);
  win32::Win32LocalClock clock_;
  std::unique_ptr<sim::SimulatedMachine> simulatedMachine_ = SimulatedMachineIfRequested();
  win32::Win32Ras windowsRas_{loop_};
  win32::Win32Routes windowsRoutes_;
  win32::Win32ServiceControl windowsServices_;
  // Every route and DNS change and every phonebook entry of the engine,
  // journaled; undone at start when a previous run could not.
  MachineNetwork network_{session_, NetworkPortsFor()};

  // The line lists are the main window's own; the DNS reading at set-up is
  // the network side's.
  MainWindowNetworkServices networkServices_{network_};
  MainWindowLineServices services_{networkServices_};
  Win32WindowLauncher launcher_;
  ClientContext context_;

  // The batch latency test's workers and producer; their results reach the
  // window through `loop_`. The close step ends the process without waiting
  // for their threads.
  // Probe failures reach the log, once per host and kind of failure.
  LoggedPinger loggedBatchPinger_{batchPinger_, log_};
  ThreadProbePool batchProbes_{loggedBatchPinger_};
  ThreadProducerPacer batchPacer_{loop_};
  // The connected line's echoes, on a worker of their own.
  ThreadHealthProber healthProber_{batchPinger_, loop_};

  // The IP change's hot key on the main window, and the browser data it clears:
  // the user's own in the real mode, a simulated browser's in the simulated one.
  win32::Win32HotKeys hotKeys_;
  win32::Win32BrowserData windowsBrowserData_;
  sim::SimBrowserData simulatedBrowserData_;
  IpChangePorts IpChangePortsFor();

  MainWindowModel mainModel_;
  win32ui::MainWindow mainWindow_;
  // Failures of window handlers, timers and tasks: logged, shown, and the
  // client kept running or ended cleanly.
  HandlerFailures failures_{context_, mainModel_};

  // The speed-test window: created hidden at start, shown by each run.
  win32::Win32IcmpPinger speedTestPinger_;
  SpeedTestMainWindowHost speedTestHost_{mainModel_.MutableState(), mainModel_.ConnectionView()};
  win32ui::SpeedTestWindow speedTest_{context_, speedTestPinger_, speedTestHost_};
};

}  // namespace dezor::app
