#pragma once
// The line catalogue: areas (sections) of lines (entries), each line's value the
// comma-separated fields of its record. The catalogue object is replaced as a whole
// on every load; readers that hold the previous one keep it alive until they let go.
// Every operation accepts an absent catalogue and treats it as empty.
#include <memory>
#include <optional>
#include <vector>

#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/lines/IniDocument.h"
#include "core/lines/LineRecord.h"

namespace dezor {

// Parses a received list body into a new catalogue.
std::shared_ptr<const IniDocument> ParseCatalogue(TextView body);

// Area names in document order.
std::vector<Text> AreaNames(const IniDocument* catalogue);

// All line names of an area in document order, also those whose value is empty; empty
// when the area does not exist.
std::vector<Text> LineNames(const IniDocument* catalogue, TextView area);

// The value of a line; empty text when there is no such line.
Text LineValue(const IniDocument* catalogue, TextView area, TextView line);

// The entry at which a listing stopped: its mode-two flag is not a decimal integer.
struct MalformedLine {
  Text name;
  Text flag;  // the third field as received
};

struct LineListing {
  std::vector<ps> rows;
  std::optional<MalformedLine> malformed;  // set when the listing stopped early
};

// The rows of an area, in document order. Each line name is looked up (a repeated
// name therefore gets the first entry's value each time); lines whose value is empty
// get no row, and so do lines whose name does not contain `nameFilter` when it is not
// empty (plain substring, letter case significant). The listing stops at the first
// line whose mode-two flag is malformed, keeping the rows made before it.
LineListing ListAreaLines(const IniDocument* catalogue, TextView area,
                          const Localizer& localizer, TextView nameFilter = {});

}  // namespace dezor
