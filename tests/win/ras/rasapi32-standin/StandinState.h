#pragma once
// The stand-in's machine: an observable phonebook and the connections of its
// dials, under one lock. A connection's state follows the clock and its
// script: dialing, connected, dropped, hung up and gone.
#include <windows.h>

#include <ras.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "StandinScript.h"

namespace standin {

struct Entry {
  RASENTRYA entry{};
  std::string phonebook;
  bool hasCredentials = false;
  RASDIALPARAMSA credentials{};
};

struct Connection {
  HRASCONN handle = nullptr;
  std::string entryName;
  std::string deviceType;
  std::string deviceName;
  Script script;
  DWORD state = 0;  // RASCS_OpenPort until the first notification
  DWORD error = 0;
  ULONGLONG connectedAt = 0;  // 0 while not connected
  ULONGLONG hungUpAt = 0;     // 0 while not hung up
};

// How a connection stands now.
enum class Presence { Live, Lingering, Gone };

struct Machine {
  std::mutex mutex;
  std::map<std::string, Entry> phonebook;
  std::vector<std::shared_ptr<Connection>> connections;  // in dial order
  std::map<std::string, DWORD> calls;
  bool dialed = false;
  RASDIALPARAMSA lastDial{};
  std::string lastDialPhonebook;
  DWORD lastNotifierType = 0;

  // Under the lock: the connection of the handle, null when none.
  std::shared_ptr<Connection> Find(HRASCONN handle);
  Presence PresenceOf(const Connection& connection, ULONGLONG now) const;
};

Machine& TheMachine();

// Starts the thread that reports the dial's progress to the notifier as RAS
// does, from a thread of its own.
void StartDialThread(std::shared_ptr<Connection> connection, DWORD notifierType, LPVOID notifier,
                     ULONG_PTR callbackId);

}  // namespace standin
