#pragma once
// The routing table with a count of what its writes did since the last look:
// routes added, routes removed, and writes the system refused, by error
// number (5010 for a route already there and 1168 for one not there among
// them). Everything passes straight through.
#include <cstddef>
#include <cstdint>
#include <map>

#include "core/netconfig/RouteWritesDecorator.h"

namespace dezor {

struct RouteWriteCounts {
  std::size_t added = 0;
  std::size_t removed = 0;
  std::map<std::uint32_t, std::size_t> refused;  // error number -> writes

  bool operator==(const RouteWriteCounts&) const = default;
};

class RouteWriteTally final : public RouteWritesDecorator {
 public:
  using RouteWritesDecorator::RouteWritesDecorator;

  // The counts since the last call, which starts them again.
  RouteWriteCounts Take();

  std::vector<std::uint32_t> CreateForwardEntries(std::span<const Ipv4ForwardRow> rows) override;
  std::vector<std::uint32_t> DeleteForwardEntries(std::span<const Ipv4ForwardRow> rows) override;

 private:
  void Count(std::uint32_t result, std::size_t& done);

  RouteWriteCounts counts_;
};

}  // namespace dezor
