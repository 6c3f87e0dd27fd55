#pragma once
// The scenario of the stand-in RAS library: a text file of `key=value` lines
// named by the environment variable DEZOR_RAS_STANDIN_SCRIPT, read afresh at
// each call, so a test changes the scenario between calls without reloading.
//
//   connect_after_ms=800        time from the dial to its last notification
//   progress=0,1,2,3,4,5,6,14   states reported on the way, evenly spaced
//   fail_with=691               the dial ends with this error instead of connecting
//   drop_after_ms=5000          a connection goes away this long after it came up
//   hangup_after_ms=50          a hung-up connection lingers this long (state 8193)
//   bytes_per_second=120000     bytes received per second while connected
//                               (a quarter of it sent)
//   client_ip=10.8.0.23         the tunnel address of the IP projection
//   notify_after_hangup=1       a dial hung up mid-way still sends its notifications
//   fail.RasDialA=633           the named function fails at once with the number
#include <windows.h>

#include <string>
#include <vector>

namespace standin {

struct Script {
  DWORD connectAfterMs = 300;
  std::vector<DWORD> progress{0, 1, 2, 3, 4, 5, 6, 14, 18};
  DWORD failWith = 0;
  DWORD dropAfterMs = 0;
  DWORD hangupAfterMs = 50;
  DWORD bytesPerSecond = 0;
  std::string clientIp = "10.8.0.2";
  std::string serverIp = "10.8.0.1";
  bool notifyAfterHangup = false;
  std::vector<std::pair<std::string, DWORD>> failures;  // function name, error

  // The error the script sets for the function, 0 when none.
  DWORD FailureOf(const char* function) const;
};

// The current script; the defaults above when no file is named or it cannot be read.
Script LoadScript();

}  // namespace standin
