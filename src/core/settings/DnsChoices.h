#pragma once
// The DNS choices of the settings dialog, by the index the settings keep
// ("selectdnsindex", "1" to "6"), and the servers each one puts in force.
#include "core/base/Text.h"

namespace dezor {

inline constexpr int kDefaultDnsChoice = 1;  // the adapters' own servers
inline constexpr int kManualDnsChoice = 6;   // the list typed in the dialog
inline constexpr int kDnsChoiceCount = 6;

// The manual list's box shows this whenever the dialog opens.
inline constexpr TextView kDesignManualDnsServers = u"202.96.128.86,202.96.134.33";

// The servers of the public resolvers "2" to "5"; empty for the default and
// the manual choice and for any other number.
TextView PublicDnsServers(int choice);

}  // namespace dezor
