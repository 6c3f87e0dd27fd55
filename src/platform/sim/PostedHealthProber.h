#pragma once
// The health echoes for tests and the demo on the virtual clock: each echo
// runs at once on the caller's thread and its result is posted to the main
// thread, as the threaded prober posts it. A test may hold results back to
// deliver them late.
#include <deque>
#include <utility>

#include "core/health/HealthProber.h"
#include "core/ports/EventLoop.h"

namespace dezor::sim {

class PostedHealthProber final : public HealthProber {
 public:
  PostedHealthProber(PingerPort& pinger, EventLoop& loop) : pinger_(pinger), loop_(loop) {}

  void Send(Text host, Done done) override {
    const EchoResult result = pinger_.Echo(host, kHealthEcho);
    if (holdBack) {
      held.emplace_back(std::move(done), result);
      return;
    }
    loop_.PostToMainThread([done = std::move(done), result] { done(result); });
  }

  bool holdBack = false;
  std::deque<std::pair<Done, EchoResult>> held;

 private:
  PingerPort& pinger_;
  EventLoop& loop_;
};

}  // namespace dezor::sim
