/*
 * Reduces a stored DNS index to one checkable option, treating an empty index differently from an
 * unread one.
 */
#include "core/settings/SettingsValues.h"

namespace dezor {

Text DnsOptionsRead::CheckedOption() const {
  if (!index) return Text();
  if (index->empty()) return u"1";
  if (index->size() == 1 && (*index)[0] >= u'1' && (*index)[0] <= u'6') return *index;
  return Text();
}

}  // namespace dezor
