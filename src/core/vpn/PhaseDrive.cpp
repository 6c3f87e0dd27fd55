/*
 * Brings timers, health probing and the window's offers in line with the table's row for a phase.
 * Facts gathers the inputs, the table answers with the wanted watchers, and Enter switches only
 * those whose running state differs, so entering the same phase again leaves matching timers
 * untouched. The log line is built from those same differences.
 */
#include "core/vpn/PhaseDrive.h"

namespace dezor {

Timer* ConnectionTimers::Of(Watcher watcher) const {
  switch (watcher) {
    case Watcher::DialWatch:
      return &dialWatch;
    case Watcher::DialDeadline:
      return &dialDeadline;
    case Watcher::Announcement:
      return &announcement;
    case Watcher::Traffic:
      return &traffic;
    case Watcher::StatusReport:
      return &statusReport;
    case Watcher::AccountCheck:
      return &accountCheck;
    case Watcher::DropWatch:
      return &dropWatch;
    // Health probing has no timer; the null sends Enter to the hook and healthProbing_ instead.
    case Watcher::HealthProbing:
      return nullptr;
  }
  return nullptr;
}

namespace {

// Widens char by char, which is right only for ASCII names.
Text Ascii(std::string_view text) { return Text(text.begin(), text.end()); }

void AppendName(Text& list, Watcher watcher) {
  if (!list.empty()) list += u", ";
  list += Ascii(WatcherName(watcher));
}

}  // namespace

PhaseFacts PhaseDrive::Facts() const {
  return {.issuedCredentials = !scope_.record.dialsWithAccountPassword,
          .routeTypeAfterEnd = routeTypeAfterEnd_,
          .connectionCameUp = scope_.machine.WatchingForDrops()};
}

void PhaseDrive::Enter(ConnectionPhase phase) {
  const PhaseFacts facts = Facts();
  const WatcherSet wanted = WatchersIn(phase, facts);
  Text started;
  Text stopped;
  for (std::size_t i = 0; i < kWatcherCount; ++i) {
    const auto watcher = static_cast<Watcher>(i);
    const bool run = wanted[i];
    bool running = false;
    if (Timer* timer = scope_.timers.Of(watcher)) {
      running = timer->Enabled();
      if (running != run) timer->SetEnabled(run);
    } else {
      running = healthProbing_;
      // Updated even when no hook is set, so the log still names the change and the next entry
      // compares correctly.
      healthProbing_ = run;
      if (running != run && scope_.hooks.healthProbing) scope_.hooks.healthProbing(run);
    }
    if (running != run) AppendName(run ? started : stopped, watcher);
  }
  scope_.window.Offer(OfferIn(phase, facts));
  if (started.empty() && stopped.empty()) return;
  Text line = Ascii(ConnectionPhaseName(phase)) + u":";
  if (!started.empty()) line += u" started " + started;
  if (!stopped.empty()) line += (started.empty() ? u" stopped " : u"; stopped ") + stopped;
  scope_.log.Line(line);
}

}  // namespace dezor
