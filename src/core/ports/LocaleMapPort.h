#pragma once
// The operating system's Simplified/Traditional Chinese mapping (Windows:
// LCMapStringEx with LCMAP_TRADITIONAL_CHINESE / LCMAP_SIMPLIFIED_CHINESE).
#include <optional>

#include "core/base/Text.h"

namespace dezor {

class LocaleMapPort {
 public:
  virtual ~LocaleMapPort() = default;
  // std::nullopt when the system cannot map the text.
  virtual std::optional<Text> MapToTraditional(TextView text) = 0;
  virtual std::optional<Text> MapToSimplified(TextView text) = 0;
};

}  // namespace dezor
