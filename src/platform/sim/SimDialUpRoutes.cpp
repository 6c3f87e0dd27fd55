/*
 * Each table operation calls Sync first and then forwards to the machine, so callers see tables
 * that match the current RAS state. Sync follows one connection, the first that is connected and
 * has a client address, and remembers it in tunnelOf_.
 */
#include "platform/sim/SimDialUpRoutes.h"

namespace dezor::sim {

void SimDialUpRoutes::Sync() {
  std::optional<RasHandle> up;
  Text clientAddress;
  for (const RasActiveConnection& connection : ras_.ActiveConnections()) {
    if (ras_.GetConnectStatus(connection.handle).state != kRasStateConnected) continue;
    // A connection without a client address is passed over, since AddTunnel needs one; the search
    // goes on with the next.
    if (ras_.GetClientIp(connection.handle, clientAddress) != 0) continue;
    up = connection.handle;
    break;
  }
  // Equal handles, or none on both sides, leave the machine alone, so routes added to the tunnel
  // survive repeated calls.
  if (up == tunnelOf_) return;
  machine_.RemoveTunnels();
  tunnelOf_.reset();
  if (!up) return;
  bool remoteGateway = true;
  // The loop has no break, so the last dial record with this handle decides; without a record the
  // remote gateway stays on.
  for (const SimRas::DialRecord& dial : ras_.Dials()) {
    if (dial.handle == *up) remoteGateway = dial.remoteDefaultGateway;
  }
  // When AddTunnel returns 0, tunnelOf_ stays empty and the next Sync tries again.
  if (machine_.AddTunnel(clientAddress, remoteGateway) != 0) tunnelOf_ = up;
}

Ipv4ForwardTable SimDialUpRoutes::ReadForwardTable() {
  Sync();
  return machine_.ReadForwardTable();
}

std::uint32_t SimDialUpRoutes::CreateForwardEntry(const Ipv4ForwardRow& row) {
  Sync();
  return machine_.CreateForwardEntry(row);
}

std::uint32_t SimDialUpRoutes::DeleteForwardEntry(const Ipv4ForwardRow& row) {
  Sync();
  return machine_.DeleteForwardEntry(row);
}

std::vector<std::uint32_t> SimDialUpRoutes::CreateForwardEntries(std::span<const Ipv4ForwardRow> rows) {
  Sync();
  return machine_.CreateForwardEntries(rows);
}

std::vector<std::uint32_t> SimDialUpRoutes::DeleteForwardEntries(std::span<const Ipv4ForwardRow> rows) {
  Sync();
  return machine_.DeleteForwardEntries(rows);
}

std::vector<Ipv4AddressRow> SimDialUpRoutes::ReadAddressTable() {
  Sync();
  return machine_.ReadAddressTable();
}

std::vector<Ipv4NeighbourRow> SimDialUpRoutes::ReadNeighbourTable() {
  Sync();
  return machine_.ReadNeighbourTable();
}

std::vector<AdapterReport> SimDialUpRoutes::ReadAdapters() {
  Sync();
  return machine_.ReadAdapters();
}

}  // namespace dezor::sim
