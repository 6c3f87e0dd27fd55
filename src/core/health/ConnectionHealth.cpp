/*
 * Each timer tick judges the line and, unless an echo is still out, sends one through the prober;
 * Deliver later adds its outcome to the samples, judges again and reports the change. The run
 * number ties an echo to the Start that sent it, so late results of an ended run are dropped.
 */
#include "core/health/ConnectionHealth.h"

#include <string>

#include "core/health/HealthTexts.h"

namespace dezor {

namespace {

constexpr std::string_view kLogArea = "health";
constexpr std::size_t kSummarySamples = 30;  // a minute

}  // namespace

ConnectionHealth::ConnectionHealth(HealthParts parts)
    : parts_(parts), self_(std::make_shared<ConnectionHealth*>(this)) {
  timer_ = parts_.loop.CreateTimer("healthcheck", kHealthIntervalMs, [this] { Tick(); });
}

// A callback may still hold a share of this pointer; once it is null, the callback does nothing.
ConnectionHealth::~ConnectionHealth() { *self_ = nullptr; }

void ConnectionHealth::Start(Text target) {
  ++run_;
  target_ = std::move(target);
  samples_.Clear();
  verdict_ = HealthVerdict::Measuring;
  running_ = true;
  inFlight_ = false;
  samplesSinceSummary_ = 0;
  // Silence before the first reply counts from here. It must be set before Tick, whose Judge would
  // otherwise measure from the previous run and could report no signal at once.
  lastHeardAt_ = parts_.loop.TickCount();
  parts_.log.Write(LogLevel::Info, kLogArea, u"probing " + target_ + u" every 2 s");
  timer_->SetEnabled(true);
  Tick();
  Changed();
}

void ConnectionHealth::Stop() {
  if (!running_) return;
  ++run_;
  running_ = false;
  inFlight_ = false;
  timer_->SetEnabled(false);
  parts_.log.Write(LogLevel::Info, kLogArea, u"stopped: " + HealthLogFigures(samples_.Figures()));
  Changed();
}

void ConnectionHealth::Tick() {
  if (!running_) return;
  // An echo that hangs (a name lookup, say) still lets the silence show.
  if (Judge()) Changed();
  if (inFlight_) return;
  inFlight_ = true;
  parts_.prober.Send(target_, [self = std::weak_ptr<ConnectionHealth*>(self_), run = run_](
                                  const EchoResult& result) {
    const auto alive = self.lock();
    if (alive && *alive) (*alive)->Deliver(run, result);
  });
}

void ConnectionHealth::Deliver(std::uint64_t run, const EchoResult& result) {
  // A stale result must leave inFlight_ alone: the flag may already belong to the newer run's
  // echo.
  if (run != run_ || !running_) return;
  inFlight_ = false;
  if (result.status == EchoStatus::Reply) {
    samples_.Add(result.roundTripMs);
    lastHeardAt_ = parts_.loop.TickCount();
  } else {
    // A loss does not touch lastHeardAt_, so the silence keeps growing across losses.
    samples_.Add(std::nullopt);
  }
  Judge();
  if (++samplesSinceSummary_ == kSummarySamples) {
    samplesSinceSummary_ = 0;
    parts_.log.Write(LogLevel::Info, kLogArea, u"last 5 minutes: " + HealthLogFigures(samples_.Figures()));
  }
  Changed();
}

bool ConnectionHealth::Judge() {
  const HealthFigures figures = samples_.Figures();
  // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFF00 to 0x00000100 is 512
  // ms.
  const std::uint32_t silentMs = parts_.loop.TickCount() - lastHeardAt_;
  const HealthVerdict verdict = JudgeHealth(figures, samples_.FirstMinuteMedianMs(), silentMs);
  if (verdict == verdict_) return false;
  parts_.log.Write(verdict == HealthVerdict::Stable || verdict == HealthVerdict::Measuring
                       ? LogLevel::Info
                       : LogLevel::Warning,
                   kLogArea,
                   u"verdict " + Text(VerdictName(verdict_)) + u" -> " + Text(VerdictName(verdict)) +
                       u": " + HealthLogFigures(figures));
  verdict_ = verdict;
  // Reached only when the verdict changes, so one silence raises one balloon.
  if (verdict == HealthVerdict::NoSignal) {
    parts_.tray.ShowBalloon({NoSignalBalloonTitle(parts_.localizer), NoSignalBalloonText(parts_.localizer)});
  }
  return true;
}

void ConnectionHealth::Changed() {
  if (onChanged) onChanged();
}

}  // namespace dezor
