#pragma once
// How large a downloaded list is, in words for the diagnostics log.
#include <memory>

#include "core/base/Text.h"
#include "core/lines/IniDocument.h"

namespace dezor {

// "3 sections, 41 entries"; "empty" for an absent or empty list.
Text CatalogueSize(const std::shared_ptr<const IniDocument>& catalogue);

}  // namespace dezor
