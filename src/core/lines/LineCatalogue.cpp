#include "core/lines/LineCatalogue.h"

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

Text Folded(TextView name) {
  Text folded(name);
  for (char16_t& c : folded) c = FoldCase(c);
  return folded;
}

// The value of the first entry of each name (letter case ignored), as a lookup by
// name finds it; built once per listing so a large area lists in linear time.
std::unordered_map<Text, const Text*> FirstValues(const IniDocument::Section& section) {
  std::unordered_map<Text, const Text*> values;
  values.reserve(section.entries.size());
  for (const IniDocument::Entry& entry : section.entries) {
    values.emplace(Folded(entry.name), &entry.value);  // keeps the first of a name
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
  const std::unordered_map<Text, const Text*> values = FirstValues(*section);
  for (const IniDocument::Entry& entry : section->entries) {
    const Text& name = entry.name;
    const Text& value = *values.at(Folded(name));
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
