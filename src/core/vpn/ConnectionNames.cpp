/*
 * Builds digit-only names from a local time; the session id reuses the entry name and adds random
 * digits.
 */
#include "core/vpn/ConnectionNames.h"

#include "core/base/TextNumber.h"

namespace dezor {

Text RasEntryNameFor(const LocalDateTime& now) {
  Text name;
  name += DecimalText(now.month, 2);
  name += DecimalText(now.day, 2);
  // Unpadded, so the length varies: 5 March, 9:07:03.045 gives "030597345".
  name += DecimalText(now.hour);
  name += DecimalText(now.minute);
  name += DecimalText(now.second);
  name += DecimalText(now.millisecond, 2);
  return name;
}

Text SessionUniqueIdFor(const LocalDateTime& now, std::mt19937& random) {
  Text id = DecimalText(now.year, 4);
  id += RasEntryNameFor(now);
  std::uniform_int_distribution<int> digit(0, 9);
  // Each pass advances the caller's generator by drawing from it.
  for (int i = 0; i < 8; ++i) id.push_back(static_cast<char16_t>(u'0' + digit(random)));
  return id;
}

}  // namespace dezor
