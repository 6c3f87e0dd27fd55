// A test responder for ICMP echo: it serves a TUN device and answers each echo
// request after the delay set for its destination address, and never answers an
// address without one. Run it inside a network namespace whose routes send the
// test addresses to the device, with the kernel's own echo replies switched off
// there (net.ipv4.icmp_echo_ignore_all=1), so that every reply comes from here and
// arrives exactly as late as set. Ends on SIGTERM or SIGINT.
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <queue>
#include <string>
#include <vector>

#include "EchoPackets.h"
#include "ResponderOptions.h"
#include "TunDevice.h"

namespace icmp_responder {
namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

struct PendingReply {
  Clock::time_point due;
  std::uint64_t order;  // arrival order among replies due at the same moment
  std::vector<std::uint8_t> packet;

  bool operator>(const PendingReply& other) const {
    return due != other.due ? due > other.due : order > other.order;
  }
};

using ReplyQueue =
    std::priority_queue<PendingReply, std::vector<PendingReply>, std::greater<PendingReply>>;

// Written whole under a temporary name and renamed, so a reader never sees it
// half written; it holds this process's id.
void WriteReadyFile(const std::string& path) {
  const std::string partial = path + ".part";
  std::ofstream(partial) << getpid() << "\n";
  std::rename(partial.c_str(), path.c_str());
}

int Serve(const ResponderOptions& options) {
  std::string error;
  std::optional<TunDevice> device = TunDevice::Create(options.tunName, error);
  if (!device) {
    std::fprintf(stderr, "icmp-responder: %s\n", error.c_str());
    return 1;
  }
  // Replies should leave on time even on a busy machine: real-time scheduling where
  // allowed (root), the normal scheduler otherwise.
  sched_param priority{};
  priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
  sched_setscheduler(0, SCHED_FIFO, &priority);
  if (!options.readyFile.empty()) WriteReadyFile(options.readyFile);

  ReplyQueue pending;
  std::uint64_t arrivals = 0;
  while (!stopRequested) {
    const Clock::time_point now = Clock::now();
    while (!pending.empty() && pending.top().due <= now) {
      device->Write(pending.top().packet);
      pending.pop();
    }
    // Sleep until the next reply is due or a packet arrives, to the microsecond.
    timespec wait{1, 0};
    if (!pending.empty()) {
      const auto left =
          std::chrono::duration_cast<std::chrono::nanoseconds>(pending.top().due - Clock::now());
      const long long ns = left.count() > 0 ? left.count() : 0;
      wait = timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    }
    pollfd readable{device->fd(), POLLIN, 0};
    if (ppoll(&readable, 1, &wait, nullptr) <= 0) continue;
    while (std::optional<std::vector<std::uint8_t>> packet = device->Read()) {
      const Clock::time_point arrived = Clock::now();
      const std::optional<EchoRequestInfo> request = ParseEchoRequest(*packet);
      if (!request) continue;
      const auto delay = options.delayMs.find(request->destination);
      if (delay == options.delayMs.end()) continue;  // a silent address
      pending.push(PendingReply{arrived + std::chrono::milliseconds(delay->second), arrivals++,
                                MakeEchoReply(*packet)});
    }
  }
  return 0;
}

}  // namespace
}  // namespace icmp_responder

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const icmp_responder::ParsedOptions parsed = icmp_responder::ParseResponderOptions(arguments);
  if (!parsed.options) {
    std::fprintf(stderr, "icmp-responder: %s\n", parsed.error.c_str());
    return 2;
  }
  struct sigaction action {};
  action.sa_handler = icmp_responder::RequestStop;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  return icmp_responder::Serve(*parsed.options);
}
