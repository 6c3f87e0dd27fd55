#pragma once
// One probe of the batch test: what a worker gets (the row's id and a copy of its
// address, never the row itself) and what it hands back to the main thread.
#include <cstdint>

#include "core/base/Text.h"
#include "core/ports/PingerPort.h"
#include "core/session/Session.h"

namespace dezor {

struct ProbeTicket {
  LineNodeId row = 0;
  Text address;         // the row's `ip` when the probe was queued
  std::uint64_t run = 0;  // which start of the test queued it
};

enum class ProbeVerdict {
  Reply,      // exactly one reply: the row shows its time
  NoReply,    // anything else the pinger reported: the row shows the failure label
  Error,      // the probe raised an error: the row stays as it is
  Discarded,  // the test had stopped when the probe ended: the row stays as it is
};

struct ProbeOutcome {
  LineNodeId row = 0;
  std::uint64_t run = 0;
  ProbeVerdict verdict = ProbeVerdict::Error;
  std::uint32_t roundTripMs = 0;  // for a reply
  std::uint32_t elapsedMs = 0;    // how long the probe held its worker
};

// Sends the ticket's echo request with the batch settings and judges the result.
// Never throws: an error of the pinger becomes the Error verdict.
ProbeOutcome RunBatchProbe(const ProbeTicket& ticket, PingerPort& pinger);

}  // namespace dezor
