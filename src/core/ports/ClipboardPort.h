#pragma once
// The system clipboard, for plain text only.
#include "core/base/Text.h"

namespace dezor {

class ClipboardPort {
 public:
  virtual ~ClipboardPort() = default;
  // Replaces the clipboard's content with `text` as plain text; false when the
  // clipboard could not be opened or written (another program holds it).
  virtual bool SetText(TextView text) = 0;
};

}  // namespace dezor
