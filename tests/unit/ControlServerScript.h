#pragma once
// The control server on the simulated HTTP port, at whatever address the
// client asks it: each request gets the normal answer of its path or, now
// and then, one of the reference server's faults. A slow answer holds the
// main thread on the virtual clock for its delay, or for the request's read
// time-out when the delay is longer (the request then times out); the
// others are an empty answer, HTTP 500 and a dropped connection.
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "core/base/Text.h"
#include "platform/sim/ScriptedHttp.h"
#include "platform/sim/VirtualEventLoop.h"
#include "unit/WaitRecorder.h"

namespace dezor::test {

enum class ServerFault { None, Slow, SlowPastTimeOut, Empty, Http500, Drop };
inline constexpr std::size_t kServerFaultKinds = 6;
const char* ServerFaultName(ServerFault fault);

struct PathFigures {
  std::size_t requests = 0;
  std::uint64_t longestMs = 0;  // from the request's sending to its answer or failure
};

class ControlServerScript {
 public:
  // One request in `faultOneIn` (drawn from `random`) gets a fault.
  ControlServerScript(sim::ScriptedHttp& http, sim::VirtualEventLoop& loop, WaitRecorder& waits,
                      std::mt19937& random, unsigned faultOneIn);

  // The normal answer to requests of `path` ("/sysadmin/...php").
  void Answer(std::string path, Text body) { answers_.insert_or_assign(std::move(path), std::move(body)); }

  std::size_t Faults(ServerFault fault) const { return faults_[static_cast<std::size_t>(fault)]; }
  const std::map<std::string, PathFigures>& ByPath() const { return byPath_; }

 private:
  void Serve(const HttpRequest& request);

  sim::ScriptedHttp& http_;
  sim::VirtualEventLoop& loop_;
  WaitRecorder& waits_;
  std::mt19937& random_;
  const unsigned faultOneIn_;
  std::map<std::string, Text> answers_;
  std::array<std::size_t, kServerFaultKinds> faults_{};
  std::map<std::string, PathFigures> byPath_;
};

}  // namespace dezor::test
