/*
 * Builds a line's record by splitting its catalogue value and checking the flag first, so a
 * malformed entry yields no record at all. The flag is read strictly as a 32-bit integer.
 */
#include "core/lines/LineRecord.h"

#include <array>
#include <limits>

#include "core/base/ServerDecoding.h"
#include "core/base/TextSplit.h"

namespace dezor {

std::optional<std::int32_t> ParseModeTwoFlag(TextView field) {
  while (!field.empty() && (field.front() == u' ' || field.front() == u'\t')) {
    field.remove_prefix(1);
  }
  while (!field.empty() && (field.back() == u' ' || field.back() == u'\t')) {
    field.remove_suffix(1);
  }
  bool negative = false;
  if (!field.empty() && (field.front() == u'+' || field.front() == u'-')) {
    negative = field.front() == u'-';
    field.remove_prefix(1);
  }
  if (field.empty()) return std::nullopt;
  // Accumulate as a negative number so that the lowest 32-bit value fits too.
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  std::int64_t value = 0;
  for (const char16_t c : field) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 - (c - u'0');
    // Checking after each digit keeps the value far inside 64 bits, however long the text is.
    if (value < kLowest) return std::nullopt;
  }
  if (!negative) {
    // "2147483648" passes the loop but is refused here, while "-2147483648" is accepted.
    if (-value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    value = -value;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<ps> FillLineRecord(TextView name, TextView value, const Localizer& localizer) {
  const std::array<Text, 5> fields = SplitTo5(value, u",");
  // Dropped empty pieces matter here: "x,,1,7,0" splits into x, 1, 7, 0, so the flag read is 7.
  const std::optional<std::int32_t> modeTwo = ParseModeTwoFlag(fields[2]);
  if (!modeTwo) return std::nullopt;
  ps record;
  record.name = Text(name);
  record.ip = DecodeServerField(fields[0]);
  record.delay = u"NA";
  record.onlinerate = fields[1];
  // Only 1 means supported; 0, 2 or a negative number gets the other text.
  record.l2tpstatus = *modeTwo == 1 ? localizer.Localize(u"支持", u"yes")
                                    : localizer.Localize(u"不支持", u"-");
  record.marknum = fields[3];
  record.losttimes = 0;
  return record;
}

}  // namespace dezor
