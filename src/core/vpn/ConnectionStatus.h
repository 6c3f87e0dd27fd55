#pragma once
// Where the connection stands, for the parts of the client outside the engine
// that only ask: the phase is the one truth, and "connected" is one phase of it.
#include "core/vpn/ConnectionPhase.h"

namespace dezor {

class ConnectionStatus {
 public:
  virtual ~ConnectionStatus() = default;
  virtual ConnectionPhase Phase() const = 0;
  bool Connected() const { return Phase() == ConnectionPhase::Connected; }
};

}  // namespace dezor
