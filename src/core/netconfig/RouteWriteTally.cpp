/*
 * Passes each list of route writes to the wrapped table, sorts the per-row results into counts_,
 * and returns them unchanged.
 */
#include "core/netconfig/RouteWriteTally.h"

#include <utility>

namespace dezor {

RouteWriteCounts RouteWriteTally::Take() { return std::exchange(counts_, RouteWriteCounts{}); }

// done is counts_.added or counts_.removed: creations with results 0, 5010 and 0 raise added by 2
// and refused[5010] by 1.
void RouteWriteTally::Count(std::uint32_t result, std::size_t& done) {
  if (result == 0) {
    ++done;
  } else {
    ++counts_.refused[result];
  }
}

std::vector<std::uint32_t> RouteWriteTally::CreateForwardEntries(std::span<const Ipv4ForwardRow> rows) {
  std::vector<std::uint32_t> results = routes_.CreateForwardEntries(rows);
  for (std::uint32_t result : results) Count(result, counts_.added);
  return results;
}

std::vector<std::uint32_t> RouteWriteTally::DeleteForwardEntries(std::span<const Ipv4ForwardRow> rows) {
  std::vector<std::uint32_t> results = routes_.DeleteForwardEntries(rows);
  for (std::uint32_t result : results) Count(result, counts_.removed);
  return results;
}

}  // namespace dezor
