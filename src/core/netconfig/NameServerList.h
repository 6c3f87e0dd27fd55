#pragma once
// A list of DNS servers as the adapters' values hold it: "NameServer" separates
// them with commas, "DhcpNameServer" with blanks.
#include <vector>

#include "core/base/Text.h"

namespace dezor {

// The servers in order, split at commas and at blanks (spaces and tabs);
// empty parts are dropped, so "8.8.8.8, 8.8.4.4", "8.8.8.8 8.8.4.4" and
// "8.8.8.8,,8.8.4.4 " all give the same two servers.
std::vector<Text> SplitNameServers(TextView servers);

}  // namespace dezor
