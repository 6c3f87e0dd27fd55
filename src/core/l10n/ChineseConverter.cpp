/*
 * Converts Chinese text through the system's mapping where that has proved itself, and through the
 * built-in table otherwise. The constructor probes each direction separately and keeps a pointer
 * for those that pass; the conversions then test that pointer and check every system result before
 * using it.
 */
#include "core/l10n/ChineseConverter.h"

#include <algorithm>
#include <optional>
#include <span>

#include "core/l10n/ChineseVariantTable.h"

namespace dezor {

namespace {

// Characters every working mapping converts: 体 国 and their Traditional forms 體 國.
constexpr char16_t kProbeSimplified[] = u"\u4F53\u56FD";
constexpr char16_t kProbeTraditional[] = u"\u9AD4\u570B";

// The binary search relies on the pairs being sorted by `from`. Units are replaced one for one, so
// the length cannot change, and a unit without a pair stays.
Text MapByTable(TextView text, std::span<const CharPair> pairs) {
  Text result(text);
  for (char16_t& c : result) {
    const auto found = std::lower_bound(pairs.begin(), pairs.end(), c,
                                        [](const CharPair& pair, char16_t key) {
                                          return pair.from < key;
                                        });
    if (found != pairs.end() && found->from == c) c = found->to;
  }
  return result;
}

bool Accepts(const std::optional<Text>& mapped, TextView expected) {
  return mapped.has_value() && *mapped == expected;
}

// A system result of another length would break the position-by-position promise, so it counts as
// a failure and the table takes over.
bool KeepsLength(const std::optional<Text>& mapped, TextView text) {
  return mapped.has_value() && mapped->size() == text.size();
}

}  // namespace

// A mapping may pass in one direction and fail in the other; the failed direction keeps its null
// pointer and uses the table.
ChineseConverter::ChineseConverter(LocaleMapPort* system) {
  if (system == nullptr) return;
  if (Accepts(system->MapToTraditional(kProbeSimplified), kProbeTraditional)) {
    systemToTraditional_ = system;
  }
  if (Accepts(system->MapToSimplified(kProbeTraditional), kProbeSimplified)) {
    systemToSimplified_ = system;
  }
}

// Empty text skips the system call and comes back empty from the table.
Text ChineseConverter::ToTraditional(TextView text) const {
  if (systemToTraditional_ != nullptr && !text.empty()) {
    std::optional<Text> mapped = systemToTraditional_->MapToTraditional(text);
    if (KeepsLength(mapped, text)) return std::move(*mapped);
  }
  return TableToTraditional(text);
}

Text ChineseConverter::ToSimplified(TextView text) const {
  if (systemToSimplified_ != nullptr && !text.empty()) {
    std::optional<Text> mapped = systemToSimplified_->MapToSimplified(text);
    if (KeepsLength(mapped, text)) return std::move(*mapped);
  }
  return TableToSimplified(text);
}

Text ChineseConverter::TableToTraditional(TextView text) {
  return MapByTable(text, SimplifiedToTraditionalPairs());
}

Text ChineseConverter::TableToSimplified(TextView text) {
  return MapByTable(text, TraditionalToSimplifiedPairs());
}

}  // namespace dezor
