/*
 * Turns one echo result into the line listed for it; a request without a reply goes through the
 * same formatting as a reply, with its waiting time as the round trip.
 */
#include "core/latency/SingleTestLines.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/base/TextNumber.h"
#include "core/base/TextSplit.h"

namespace dezor {

Text SingleTestLabel(TextView lineBoxText) { return SplitTo5(lineBoxText, u",")[0]; }

Text SingleTestReplyLine(TextView label, std::uint32_t roundTripMs) {
  if (roundTripMs >= 1000) return u"Request timed out.";
  Text line(label);
  line += u":  time";
  if (roundTripMs == 0) {
    line += u"<1";
  } else {
    line += u'=';
    line += DecimalText(roundTripMs);
  }
  line += u" ms";
  return line;
}

std::optional<Text> SingleTestLineFor(TextView label, const EchoResult& result,
                                      const EchoSettings& settings) {
  switch (result.status) {
    case EchoStatus::Reply:
      return SingleTestReplyLine(label, result.roundTripMs);
    case EchoStatus::TimedOut:
    case EchoStatus::Unreachable:
      // An unreachable answer can come early: 20 ms elapsed with a 1000 ms time-out gives 1000,
      // which reads as timed out.
      return SingleTestReplyLine(label, std::max(result.elapsedMs, settings.timeoutMs));
    case EchoStatus::Unresolved:
    case EchoStatus::Failed:
      break;
  }
  return std::nullopt;
}

}  // namespace dezor
