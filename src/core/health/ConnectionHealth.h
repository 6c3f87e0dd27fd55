#pragma once
// The health of the line in use while connected: one echo every 2 s to the
// line's server, the last five minutes of them, their figures and a verdict.
// A change of verdict is logged, and a line gone silent is shown as a tray
// balloon; every minute the log gets the figures. Health only informs; the
// drop watcher is what ends a connection.
//
// Started when a connection comes up and stopped whenever it ends (the
// connection's phase leaves connected: a drop, a disconnect, an IP change, the
// exit); an echo still in flight then is ignored when it comes back, and the
// next connection starts from fresh figures.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/health/HealthProber.h"
#include "core/health/HealthSamples.h"
#include "core/health/HealthVerdict.h"
#include "core/l10n/Localizer.h"
#include "core/ports/EventLoop.h"
#include "core/ports/LogPort.h"
#include "core/ports/TrayPort.h"

namespace dezor {

inline constexpr std::uint32_t kHealthIntervalMs = 2000;

struct HealthParts {
  EventLoop& loop;
  HealthProber& prober;
  TrayPort& tray;
  LogPort& log;
  const Localizer& localizer;
};

class ConnectionHealth {
 public:
  explicit ConnectionHealth(HealthParts parts);
  ~ConnectionHealth();
  ConnectionHealth(const ConnectionHealth&) = delete;
  ConnectionHealth& operator=(const ConnectionHealth&) = delete;

  // Fresh figures, the first echo at once, then one every 2 s to `target`.
  void Start(Text target);
  void Stop();
  bool Running() const { return running_; }

  const Text& Target() const { return target_; }
  const HealthSamples& Samples() const { return samples_; }
  HealthFigures Figures() const { return samples_.Figures(); }
  HealthVerdict Verdict() const { return verdict_; }

  // Called after every change of what is shown (a sample, a start, a stop).
  std::function<void()> onChanged;

 private:
  void Tick();
  void Deliver(std::uint64_t run, const EchoResult& result);
  // The verdict of the figures and the silence now; true when it changed.
  bool Judge();
  void Changed();

  HealthParts parts_;
  std::unique_ptr<Timer> timer_;
  Text target_;
  HealthSamples samples_;
  HealthVerdict verdict_ = HealthVerdict::Measuring;
  bool running_ = false;
  bool inFlight_ = false;
  std::uint64_t run_ = 0;  // grows with every start and stop: older echoes are stale
  std::uint32_t lastHeardAt_ = 0;
  std::size_t samplesSinceSummary_ = 0;
  std::shared_ptr<ConnectionHealth*> self_;  // what posted results find, or null once gone
};

}  // namespace dezor
