#pragma once
// A clipboard that keeps the last text put on it; it can be made to refuse, as
// the real one does while another program holds it open.
#include <optional>

#include "core/ports/ClipboardPort.h"

namespace dezor::sim {

class SimClipboard final : public ClipboardPort {
 public:
  bool SetText(TextView text) override {
    if (busy) return false;
    content = Text(text);
    return true;
  }

  std::optional<Text> content;  // nothing until a text was put on it
  bool busy = false;
};

}  // namespace dezor::sim
