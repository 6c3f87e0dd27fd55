#pragma once
// The Windows Chinese locale mapping: LCMapStringEx with LCMAP_TRADITIONAL_CHINESE or
// LCMAP_SIMPLIFIED_CHINESE for the user's default locale.
#include "core/ports/LocaleMapPort.h"

namespace dezor::win32 {

class Win32LocaleMap final : public LocaleMapPort {
 public:
  std::optional<Text> MapToTraditional(TextView text) override;
  std::optional<Text> MapToSimplified(TextView text) override;
};

}  // namespace dezor::win32
