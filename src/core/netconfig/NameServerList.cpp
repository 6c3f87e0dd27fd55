/*
 * Cuts a server list into its parts in one pass, treating each separator as the end of a part.
 */
#include "core/netconfig/NameServerList.h"

namespace dezor {

namespace {

bool IsSeparator(char16_t c) { return c == u',' || c == u' ' || c == u'\t'; }

}  // namespace

std::vector<Text> SplitNameServers(TextView servers) {
  std::vector<Text> parts;
  std::size_t start = 0;
  // Runs one step past the end to close the last part: "a, b" yields "a" at 1, nothing at 2, "b"
  // at 4.
  for (std::size_t i = 0; i <= servers.size(); ++i) {
    if (i < servers.size() && !IsSeparator(servers[i])) continue;
    if (i > start) parts.emplace_back(servers.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

}  // namespace dezor
