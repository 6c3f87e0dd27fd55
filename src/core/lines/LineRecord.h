#pragma once
// The record of one line in the line tree and the rule that builds it from a
// catalogue entry.
//
// A catalogue value is "address,online rate,mode two,scheme code,reserved", split with
// SplitTo5 at ",": an empty piece in front of a comma is dropped (later fields move one
// place left), the piece after the last comma is always kept, missing fields are empty
// and pieces after the fifth are ignored.
#include <cstdint>
#include <optional>

#include "core/base/Text.h"
#include "core/l10n/Localizer.h"

namespace dezor {

struct ps {
  Text ip;          // decoded server address: pinged and dialled
  Text name;        // line name as the user sees and picks it
  Text delay;       // "NA" until measured, then milliseconds or a failure label
  Text lostpacket;  // no behaviour; stays empty
  Text sendtimes;   // no behaviour; stays empty
  std::int32_t losttimes = 0;  // batch tests without reply since the row was made
  Text onlinerate;  // second field, verbatim
  Text l2tpstatus;  // localized "supports mode two" text of the third field
  Text marknum;     // fourth field, verbatim: how the dial user name is formed
};

// The mode-two flag as an integer: a decimal number (optional sign, blanks around it
// allowed) within 32 bits; nothing for any other text, the empty text included.
std::optional<std::int32_t> ParseModeTwoFlag(TextView field);

// Builds the record of line `name` from its catalogue `value`, with the display texts
// of the interface language in force now. Nothing when the third field is not a
// decimal integer: the catalogue is then malformed at this entry.
std::optional<ps> FillLineRecord(TextView name, TextView value, const Localizer& localizer);

}  // namespace dezor
