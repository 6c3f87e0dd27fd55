#pragma once
// Byte counters of RAS connections: slots bound to connection handles, read
// together, with their totals as unsigned 32-bit numbers that wrap.
#include <array>
#include <cstdint>

#include "core/ports/RasPort.h"

namespace dezor {

class RasStatistics {
 public:
  static constexpr int kSlotCount = 4;  // slots 1 to 4; the engine uses slot 1

  // `ras` must outlive the statistics.
  explicit RasStatistics(RasPort& ras) : ras_(ras) {}

  // Binds slot 1..kSlotCount to a handle (0 unbinds); binding another handle
  // clears the slot's counters. False for a slot number out of range.
  bool BindSlot(int slot, RasHandle handle);
  RasHandle SlotHandle(int slot) const;
  // Reads the counters of every bound slot and sums them. A slot whose
  // connection cannot be read counts 0. Returns 0, or the first failure.
  std::uint32_t GetPerfStats();
  // Bytes sent and received over the bound slots as last read.
  std::uint32_t TotalTransmitted() const { return totals_.transmitted; }
  std::uint32_t TotalReceived() const { return totals_.received; }
  RasByteCounts SlotCounts(int slot) const;
  // Clears every counter and the totals (the bindings stay).
  void ResetPerfStats();

 private:
  struct Slot {
    RasHandle handle = 0;
    RasByteCounts counts;
  };

  RasPort& ras_;
  std::array<Slot, kSlotCount> slots_{};
  RasByteCounts totals_;
};

}  // namespace dezor
