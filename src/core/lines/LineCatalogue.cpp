#include "core/lines/LineCatalogue.h"

#include <array>
#include <utility>

#include "core/text/TextSplit.h"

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

LineListing ListAreaLines(const IniDocument* catalogue, TextView area,
                          const Localizer& localizer, TextView nameFilter) {
  LineListing listing;
  for (const Text& name : LineNames(catalogue, area)) {
    const Text value = LineValue(catalogue, area, name);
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
