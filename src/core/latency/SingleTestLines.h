#pragma once
// The lines the single-line test lists, one per echo request, the way a
// command-line ping prints them: "<label>:  time<1 ms", "<label>:  time=35 ms" or
// "Request timed out.". The test sends kSingleLineEcho requests.
#include <cstdint>
#include <optional>

#include "core/base/Text.h"
#include "core/ports/PingerPort.h"

namespace dezor {

// The label of the selected line: its name up to the first comma (SplitTo5 field 1),
// the whole name when it has none.
Text SingleTestLabel(TextView lineBoxText);

// The listed line for a round-trip time: under 1 ms "time<1 ms", under 1000 ms
// "time=<t> ms", otherwise "Request timed out.".
Text SingleTestReplyLine(TextView label, std::uint32_t roundTripMs);

// The listed line for one request's result. A request that got no reply reports the
// time it waited (its time-out) and so reads "Request timed out."; a request that
// could not be made (a name that does not resolve, a failure to send) lists nothing
// and ends the series: nothing is returned.
std::optional<Text> SingleTestLineFor(TextView label, const EchoResult& result,
                                      const EchoSettings& settings);

}  // namespace dezor
