#include "core/lines/LineCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "core/base/TextSplit.h"
#include "core/lines/CaseFold.h"

namespace dezor {

std::shared_ptr<const IniDocument> ParseCatalogue(TextView body) {
  return std::make_shared<const IniDocument>(body);
}

std::vector<Text> AreaNames(const IniDocument* catalogue) {
  return catalogue != nullptr ? catalogue->SectionNames() : std::vector<Text>();
}

std::vector<Text> LineNames(const IniDocument* catalogue, TextView area) {
  return catalogue != nullptr ? catalogue->EntryNames(area) : std::vector<Text>();
}

Text LineValue(const IniDocument* catalogue, TextView area, TextView line) {
  return catalogue != nullptr ? catalogue->Value(area, line) : Text();
}

namespace {

// Line names as a lookup by name matches them: letter case ignored.
struct FoldedHash {
  std::size_t operator()(TextView name) const {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the folded code units
    for (const char16_t c : name) {
      hash = (hash ^ FoldCase(c)) * 1099511628211ull;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }
};

struct FoldedEqual {
  bool operator()(TextView a, TextView b) const { return EqualsIgnoringCase(a, b); }
};

// The value of the first entry of each name (letter case ignored), as a lookup by
// name finds it, for every entry of the section in order; built once per listing so
// a large area lists in linear time.
std::vector<const Text*> FirstValues(const IniDocument::Section& section) {
  std::unordered_map<TextView, const Text*, FoldedHash, FoldedEqual> firstOfName;
  firstOfName.reserve(section.entries.size());
  std::vector<const Text*> values;
  values.reserve(section.entries.size());
  for (const IniDocument::Entry& entry : section.entries) {
    // Keeps the first of a name and finds it for every later one.
    values.push_back(firstOfName.try_emplace(entry.name, &entry.value).first->second);
  }
  return values;
}

}  // namespace

LineListing ListAreaLines(const IniDocument* catalogue, TextView area,
                          const Localizer& localizer, TextView nameFilter) {
  LineListing listing;
  const IniDocument::Section* section =
      catalogue != nullptr ? catalogue->FindSection(area) : nullptr;
  if (section == nullptr) return listing;
  const std::vector<const Text*> values = FirstValues(*section);
  listing.rows.reserve(section->entries.size());
  for (std::size_t i = 0; i < section->entries.size(); ++i) {
    const Text& name = section->entries[i].name;
    const Text& value = *values[i];
    if (value.empty()) continue;
    if (!nameFilter.empty() && name.find(nameFilter) == Text::npos) continue;
    std::optional<ps> record = FillLineRecord(name, value, localizer);
    if (!record) {
      listing.malformed = MalformedLine{name, SplitTo5(value, u",")[2]};
      break;
    }
    listing.rows.push_back(std::move(*record));
  }
  return listing;
}

}  // namespace dezor
