/*
 * Builds the refusal text in both languages around the key's name as given, and the localizer
 * picks one.
 */
#include "core/ipchange/IpChangeTexts.h"

namespace dezor {

Text HotKeyRefusedStatus(const Localizer& localizer, TextView hotKeyName) {
  Text chinese = u"热键 " + Text(hotKeyName) + u" 已被其他程序占用，一键换IP不可用";
  Text english = u"The hot key " + Text(hotKeyName) +
                 u" is in use by another program; the one-key IP change is off";
  return localizer.Localize(chinese, english);
}

}  // namespace dezor
