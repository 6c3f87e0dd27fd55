/*
 * Keeps a snapshot of byte counts for the bound slots. Only GetPerfStats asks the RAS port; the
 * getters return what it stored last, so a caller binds a slot, calls GetPerfStats and then reads.
 */
#include "core/vpn/RasStatistics.h"

namespace dezor {

bool RasStatistics::BindSlot(int slot, RasHandle handle) {
  if (slot < 1 || slot > kSlotCount) return false;
  Slot& bound = slots_[static_cast<std::size_t>(slot - 1)];
  // Binding the same handle again keeps its counts. The totals still include a replaced connection
  // until the next GetPerfStats or reset.
  if (bound.handle != handle) bound = Slot{handle, RasByteCounts{}};
  return true;
}

RasHandle RasStatistics::SlotHandle(int slot) const {
  if (slot < 1 || slot > kSlotCount) return 0;
  return slots_[static_cast<std::size_t>(slot - 1)].handle;
}

RasByteCounts RasStatistics::SlotCounts(int slot) const {
  if (slot < 1 || slot > kSlotCount) return {};
  return slots_[static_cast<std::size_t>(slot - 1)].counts;
}

std::uint32_t RasStatistics::GetPerfStats() {
  std::uint32_t firstFailure = 0;
  RasByteCounts totals;
  for (Slot& slot : slots_) {
    if (slot.handle == 0) continue;
    RasByteCounts counts;
    const std::uint32_t result = ras_.GetStatistics(slot.handle, counts);
    if (result != 0) {
      counts = RasByteCounts{};
      // A failure does not end the loop, so the remaining slots are still read and summed.
      if (firstFailure == 0) firstFailure = result;
    }
    slot.counts = counts;
    // Unsigned 32-bit sums: they wrap as the counters themselves do.
    totals.transmitted += counts.transmitted;
    totals.received += counts.received;
  }
  totals_ = totals;
  return firstFailure;
}

void RasStatistics::ResetPerfStats() {
  for (Slot& slot : slots_) slot.counts = RasByteCounts{};
  totals_ = RasByteCounts{};
}

}  // namespace dezor
