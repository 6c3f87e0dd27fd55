#pragma once
// What the connection engine knows of the attempt in hand: its phonebook
// entry and RAS handle, the credentials it dials with, the server, the names
// and times the status report sends, and the redials since the last connect.
// The engine owns the one record; only its parts write it, and the rest of the
// client reads it through the engine.
#include <cstdint>

#include "core/base/Text.h"
#include "core/ports/RasPort.h"

namespace dezor {

struct ConnectionRecord {
  // False when the connection check issued the credentials: the status
  // report and the account check run only for those connections.
  bool dialsWithAccountPassword = true;
  RasHandle handle = 0;    // 0 while no dial or connection is in hand
  Text entryName;          // the attempt's phonebook entry
  Text dialUserName;       // as written into the entry
  Text dialPassword;
  Text tunnelClientIp;     // the tunnel's address, once connected
  Text serverIp;           // the line's server, refreshed from the entry
  Text lineSchemeCode;     // how the line's credentials are formed
  Text uniqueId;           // "uniqueid" of the status report
  Text checkCode;          // "checkcode" of the connection check
  double startTime = 0.0;  // date-time as days since 1899-12-30
  int redialCount = 0;     // redials since the last connect
};

}  // namespace dezor
