#pragma once
// The reference control server: three HTTP listeners (the primary discovery
// port, the fallback discovery port and the control port) that all serve the
// whole service, with injected faults, a record of every request, and loopback
// admin endpoints under /_admin/.
//
// Tests run it in their own process: construct with ports 0, Start(), read
// Ports(), and talk HTTP to 127.0.0.1.
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/ServiceProfile.h"
#include "refserver/ControlService.h"
#include "refserver/Faults.h"
#include "refserver/RequestLog.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace dezor::refserver {

struct RefServerOptions {
  std::filesystem::path dataDir;  // the data folder (service.ini, accounts.ini, ...)
  std::string bindAddress = "127.0.0.1";
  int primaryPort = 8000;  // 0: any free port
  int fallbackPort = 7000;
  int controlPort = 8080;
  std::string announceHost;              // empty: the bind address (127.0.0.1 for 0.0.0.0)
  std::filesystem::path requestLogFile;  // empty: memory only
  bool writeBack = false;                // registration and password changes to accounts.ini
  bool checkListToken = true;            // lists only for the right viewstr
  std::vector<FaultRule> faults;         // in force from the start and after a reset
  std::vector<std::pair<std::string, std::string>> settings;  // service settings, likewise
  ServiceProfile profile;
};

struct BoundPorts {
  int primary = 0;
  int fallback = 0;
  int control = 0;
};

class RefServer {
 public:
  // Loads the data; throws std::runtime_error on a problem in it or in the options.
  explicit RefServer(RefServerOptions options);
  ~RefServer();
  RefServer(const RefServer&) = delete;
  RefServer& operator=(const RefServer&) = delete;

  // Binds the three ports and serves them on background threads. Throws
  // std::runtime_error when a port cannot be bound.
  void Start();
  // Ends delays and stops the listeners. Idempotent.
  void Stop();

  BoundPorts Ports() const;
  // "host:port" of the control server as discovery announces it.
  std::string ControlAddress() const;

  // Faults, request log and service settings back to their start-up state;
  // accounts as loaded.
  void Reset();

  FaultTable& Faults() { return faults_; }
  RequestLog& Log() { return log_; }
  ControlService& Service() { return service_; }
  // Texts of the data that CP936 cannot carry (checked on each call).
  std::vector<std::string> Warnings() const { return service_.Data().Warnings(); }

 private:
  struct Listener;

  void Serve(const std::string& listener, const httplib::Request& request,
             httplib::Response& response);
  void ServeAdmin(const httplib::Request& request, httplib::Response& response);
  void WaitUnlessStopping(int milliseconds);

  RefServerOptions options_;
  ControlService service_;
  FaultTable faults_;
  RequestLog log_;
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::string announceHost_;

  std::mutex stopMutex_;
  std::condition_variable stopChanged_;
  bool stopping_ = false;
};

}  // namespace dezor::refserver
