#pragma once
// Opening an address with the user's default handler (the web browser for web
// pages), in a normal window. Which addresses may be opened at all is decided
// by the caller (see core/ui/WebAddress.h); the port opens what it is given.
#include "core/base/Text.h"

namespace dezor {

class ShellPort {
 public:
  virtual ~ShellPort() = default;
  // False when the system could not start a handler.
  virtual bool OpenAddress(TextView address) = 0;
};

}  // namespace dezor
