#pragma once
// The echo requests the two latency tests send.
#include "core/ports/PingerPort.h"

namespace dezor {

// The batch test: one request per line and pass.
inline constexpr EchoSettings kBatchEcho{56, 64, 4000};

// The single-line test: seven requests in a row to one line.
inline constexpr EchoSettings kSingleLineEcho{32, 128, 1000};

}  // namespace dezor
