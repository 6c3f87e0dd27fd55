#include "core/vpn/HangUpAndRemoveEntry.h"

namespace dezor {

// The hang-up waits process events, so a connect command can run inside them
// and start the next attempt: it names a new entry and stores a new handle.
// Both belong to that attempt and are left alone; only the handle and the
// entry found on entry here are hung up and removed.
void HangUpAndRemoveEntry(ConnectionRecord& record, RasConnection& connection) {
  const Text entryName = record.entryName;
  if (const RasHandle handle = record.handle; handle != 0) {
    connection.DisconnectEx(handle, 0, true, kHangUpWaitMs);
    if (record.handle == handle) record.handle = 0;
  }
  if (connection.ValidateName(entryName) != 0) {
    if (connection.GetConnection() == 0 && connection.CurRasConn() != 0 &&
        connection.CurConnName() == entryName) {
      connection.DisconnectEx(connection.CurRasConn(), 0, false, kHangUpWaitMs);
    }
    connection.EntryName = entryName;
    connection.DeletePhonebook();
  }
}

}  // namespace dezor
