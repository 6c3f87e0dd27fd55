/*
 * Runs one echo request on the calling thread and packs the answer into an outcome tagged with the
 * ticket's row and run.
 */
#include "core/latency/BatchProbe.h"

#include "core/latency/EchoProfiles.h"

namespace dezor {

ProbeOutcome RunBatchProbe(const ProbeTicket& ticket, PingerPort& pinger) {
  ProbeOutcome outcome;
  outcome.row = ticket.row;
  outcome.run = ticket.run;
  try {
    const EchoResult echo = pinger.Echo(ticket.address, kBatchEcho);
    outcome.verdict =
        echo.status == EchoStatus::Reply ? ProbeVerdict::Reply : ProbeVerdict::NoReply;
    outcome.roundTripMs = echo.roundTripMs;
    outcome.elapsedMs = echo.elapsedMs;
  } catch (...) {
    // Both times are still 0 if Echo threw.
    outcome.verdict = ProbeVerdict::Error;
  }
  return outcome;
}

}  // namespace dezor
