// dezor-refserver: serves the demo data until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "refserver/IniFile.h"
#include "refserver/Options.h"
#include "refserver/RefServer.h"

// Exit codes are 2 for a bad command line, 1 for a failure while starting or running, and 0 for
// the help text or a stop by signal.
int main(int argc, char** argv) {
  using namespace dezor::refserver;
  std::string error;
  const std::optional<CommandLine> line =
      ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::cerr << "dezor-refserver: " << error << "\n";
    return 2;
  }
  if (line->help) {
    std::cout << HelpText();
    return 0;
  }

  // The listener threads inherit this mask, so only sigwait below sees the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocking comes before the server exists, so a signal that arrives during startup stays pending
  // and ends the sigwait below at once.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    RefServer server(line->server);
    for (const std::string& warning : server.Warnings()) {
      std::cerr << "dezor-refserver: warning: " << warning << "\n";
    }
    server.Start();
    const BoundPorts ports = server.Ports();
    // Written only after Start has returned, so whoever waits for the file finds ports that are
    // already bound.
    if (!line->portsFile.empty()) WriteFileAtomically(line->portsFile, PortsText(ports));
    // The flush matters when output goes to a pipe: the main thread sleeps in sigwait next, and
    // buffered lines would stay unseen.
    std::cout << "dezor-refserver: data " << line->server.dataDir.string() << "\n"
              << "dezor-refserver: listening on " << line->server.bindAddress << ": primary "
              << ports.primary << ", fallback " << ports.fallback << ", control " << ports.control
              << " (announced as " << server.ControlAddress() << ")\n"
              << std::flush;
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
  } catch (const std::exception& failure) {
    std::cerr << "dezor-refserver: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
