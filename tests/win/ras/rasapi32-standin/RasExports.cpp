// The RAS functions of the stand-in library, over the machine of StandinState,
// and the exports that only tests call (StandinControl.h).
#include <raserror.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "StandinControl.h"
#include "StandinState.h"

using standin::Connection;
using standin::Entry;
using standin::LoadScript;
using standin::Machine;
using standin::Presence;
using standin::Script;
using standin::TheMachine;

namespace {

// ERROR_PROJECTION_NOT_COMPLETE: the connection has no IP projection yet.
constexpr DWORD kProjectionNotComplete = RASBASE + 130;

// Turns a null pointer into an empty text, so that a null phonebook or name can be used as a key
// without a check at each call.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

// The array size is taken from the field itself. Text that is too long is cut to N - 1 characters,
// and the result is always terminated.
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

// Counts the call and returns the failure the script sets for the function (0 when none).
DWORD Enter(const char* function, Script* scriptOut = nullptr) {
  // The script is loaded on each call, so a test can change the behaviour between two calls. The
  // lock is released before returning: callers lock the same mutex afterwards, and a std::mutex
  // must not be locked twice by one thread.
  Script script = LoadScript();
  Machine& machine = TheMachine();
  {
    std::lock_guard<std::mutex> lock(machine.mutex);
    // Counted before the scripted failure is looked up, so calls that are made to fail are counted
    // too.
    ++machine.calls[function];
  }
  const DWORD failure = script.FailureOf(function);
  // Moves the script away, so the failure has to be read from it first.
  if (scriptOut) *scriptOut = std::move(script);
  return failure;
}

// Phonebook entries are kept per phonebook file, as in separate files.
std::string Key(LPCSTR phonebook, LPCSTR name) { return Text(phonebook) + '|' + Text(name); }

// Only the errors that need a fixed text are listed; for others the null result makes
// `RasGetErrorStringA` build a general sentence.
const char* RasErrorText(UINT error) {
  switch (error) {
    case 601: return "The port handle is invalid.";
    case 623: return "The system could not find the phone book entry for this connection.";
    case 633:
      return "The modem (or other connecting device) is already in use or is not configured "
             "properly.";
    // The Chinese text of Windows, in code page 936.
    case 691:
      return "\xd3\xc9\xd3\xda\xd3\xf2\xc9\xcf\xb5\xc4\xd3\xc3\xbb\xa7\xc3\xfb\xba\xcd\x2f\xbb\xf2"
             "\xc3\xdc\xc2\xeb\xce\xde\xd0\xa7\xb6\xf8\xbe\xdc\xbe\xf8\xb7\xc3\xce\xca\xa1\xa3";
    case 800: return "The remote connection was not made because the attempted VPN tunnels failed.";
    default: return nullptr;
  }
}

}  // namespace

extern "C" {

DWORD WINAPI RasSetEntryPropertiesA(LPCSTR phonebook, LPCSTR name, LPRASENTRYA entry, DWORD size,
                                    LPBYTE, DWORD) {
  if (const DWORD failure = Enter("RasSetEntryPropertiesA")) return failure;
  if (!name || !*name || !entry) return ERROR_INVALID_PARAMETER;
  // Both the size in the structure and the size argument are checked, so a caller that forgets
  // either one fails here.
  if (entry->dwSize != sizeof(RASENTRYA) || size < sizeof(RASENTRYA)) return ERROR_INVALID_SIZE;
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  // Creates the entry or finds the existing one. Only its properties and phonebook are assigned
  // below, so overwriting an entry keeps the credentials saved with it.
  Entry& stored = machine.phonebook[Key(phonebook, name)];
  stored.entry = *entry;
  stored.phonebook = Text(phonebook);
  return 0;
}

DWORD WINAPI RasGetEntryPropertiesA(LPCSTR phonebook, LPCSTR name, LPRASENTRYA entry, LPDWORD size,
                                    LPBYTE, LPDWORD deviceInfoSize) {
  if (const DWORD failure = Enter("RasGetEntryPropertiesA")) return failure;
  if (!name || !size) return ERROR_INVALID_PARAMETER;
  if (deviceInfoSize) *deviceInfoSize = 0;
  // Calling with a null entry or a short size is how a caller learns the size it needs, so this
  // comes before the structure is looked at.
  if (!entry || *size < sizeof(RASENTRYA)) {
    *size = sizeof(RASENTRYA);
    return ERROR_BUFFER_TOO_SMALL;
  }
  if (entry->dwSize != sizeof(RASENTRYA)) return ERROR_INVALID_SIZE;
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  const auto found = machine.phonebook.find(Key(phonebook, name));
  if (found == machine.phonebook.end()) return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
  *entry = found->second.entry;
  *size = sizeof(RASENTRYA);
  return 0;
}

DWORD WINAPI RasSetEntryDialParamsA(LPCSTR phonebook, LPRASDIALPARAMSA params,
                                    BOOL removePassword) {
  if (const DWORD failure = Enter("RasSetEntryDialParamsA")) return failure;
  if (!params) return ERROR_INVALID_PARAMETER;
  if (params->dwSize != sizeof(RASDIALPARAMSA)) return ERROR_INVALID_SIZE;
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  // The entry name comes from within the parameters, not from an argument of its own, so the
  // caller must have filled it in.
  const auto found = machine.phonebook.find(Key(phonebook, params->szEntryName));
  if (found == machine.phonebook.end()) return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
  // Stores the whole structure first and then blanks the password if asked, so the caller's own
  // copy is not changed.
  found->second.credentials = *params;
  if (removePassword) found->second.credentials.szPassword[0] = '\0';
  found->second.hasCredentials = true;
  return 0;
}

DWORD WINAPI RasGetEntryDialParamsA(LPCSTR phonebook, LPRASDIALPARAMSA params, LPBOOL hasPassword) {
  if (const DWORD failure = Enter("RasGetEntryDialParamsA")) return failure;
  if (!params || !hasPassword) return ERROR_INVALID_PARAMETER;
  if (params->dwSize != sizeof(RASDIALPARAMSA)) return ERROR_INVALID_SIZE;
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  const auto found = machine.phonebook.find(Key(phonebook, params->szEntryName));
  if (found == machine.phonebook.end()) return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
  const RASDIALPARAMSA& saved = found->second.credentials;
  // Copies just the user name, password and domain. The size, entry name and other fields of the
  // caller's structure stay as they were.
  std::memcpy(params->szUserName, saved.szUserName, sizeof(saved.szUserName));
  std::memcpy(params->szPassword, saved.szPassword, sizeof(saved.szPassword));
  std::memcpy(params->szDomain, saved.szDomain, sizeof(saved.szDomain));
  *hasPassword = saved.szPassword[0] != '\0';
  return 0;
}

DWORD WINAPI RasDialA(LPRASDIALEXTENSIONS, LPCSTR phonebook, LPRASDIALPARAMSA params,
                      DWORD notifierType, LPVOID notifier, LPHRASCONN handle) {
  // Keeps the script this call was judged by, so the dial follows it to the end even if the file
  // changes meanwhile.
  Script script;
  if (const DWORD failure = Enter("RasDialA", &script)) return failure;
  if (!params || !handle) return ERROR_INVALID_PARAMETER;
  *handle = nullptr;
  if (params->dwSize != sizeof(RASDIALPARAMSA)) return ERROR_INVALID_SIZE;
  auto connection = std::make_shared<Connection>();
  {
    Machine& machine = TheMachine();
    std::lock_guard<std::mutex> lock(machine.mutex);
    // Recorded before the phonebook lookup, so `StandinGetLastDial` also shows a dial that is
    // refused for want of an entry.
    machine.dialed = true;
    machine.lastDial = *params;
    machine.lastDialPhonebook = Text(phonebook);
    machine.lastNotifierType = notifierType;
    const auto found = machine.phonebook.find(Key(phonebook, params->szEntryName));
    if (found == machine.phonebook.end()) return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
    // A real kernel handle, never closed, so no later handle takes its value.
    connection->handle = reinterpret_cast<HRASCONN>(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    // The name and device are copied out of the entry, so the connection can still be listed after
    // the entry is changed or deleted.
    connection->entryName = params->szEntryName;
    connection->deviceType = found->second.entry.szDeviceType;
    connection->deviceName = found->second.entry.szDeviceName;
    connection->script = std::move(script);
    machine.connections.push_back(connection);
  }
  *handle = connection->handle;
  // Starts only after the lock is released and the handle is written, so the first notification
  // cannot outrun either. The thread is given the shared connection. Without a notifier no thread
  // is started.
  if (notifier) standin::StartDialThread(connection, notifierType, notifier, params->dwCallbackId);
  return 0;
}

DWORD WINAPI RasGetConnectStatusA(HRASCONN handle, LPRASCONNSTATUSA status) {
  if (const DWORD failure = Enter("RasGetConnectStatusA")) return failure;
  if (!status) return ERROR_INVALID_PARAMETER;
  if (status->dwSize != sizeof(RASCONNSTATUSA)) return ERROR_INVALID_SIZE;
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  const std::shared_ptr<Connection> connection = machine.Find(handle);
  if (!connection) return ERROR_INVALID_HANDLE;
  // A connection is present, lingering after a hang-up, or gone. Only the last makes the handle
  // invalid, which is what callers wait for after hanging up.
  const Presence presence = machine.PresenceOf(*connection, GetTickCount64());
  if (presence == Presence::Gone) return ERROR_INVALID_HANDLE;
  // While lingering, the connection reports "disconnected" without an error, whatever state or
  // error the dial had reached.
  status->rasconnstate = static_cast<RASCONNSTATE>(
      presence == Presence::Lingering ? static_cast<DWORD>(RASCS_Disconnected) : connection->state);
  status->dwError = presence == Presence::Lingering ? 0 : connection->error;
  CopyField(status->szDeviceType, connection->deviceType);
  CopyField(status->szDeviceName, connection->deviceName);
  return 0;
}

DWORD WINAPI RasHangUpA(HRASCONN handle) {
  if (const DWORD failure = Enter("RasHangUpA")) return failure;
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  const std::shared_ptr<Connection> connection = machine.Find(handle);
  if (!connection) return ERROR_INVALID_HANDLE;
  // Zero means not hung up. Only the first hang-up sets the time, so repeated calls do not prolong
  // the lingering. The call returns without waiting for the connection to go.
  if (connection->hungUpAt == 0) connection->hungUpAt = GetTickCount64();
  return 0;
}

DWORD WINAPI RasValidateEntryNameA(LPCSTR phonebook, LPCSTR name) {
  if (const DWORD failure = Enter("RasValidateEntryNameA")) return failure;
  // The form of the name is judged before the phonebook is searched, so a forbidden name is never
  // reported as existing.
  if (!name || !*name || name[0] == '.' || std::strpbrk(name, "\\/:*?\"<>|")) {
    return ERROR_INVALID_NAME;
  }
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  return machine.phonebook.count(Key(phonebook, name)) ? ERROR_ALREADY_EXISTS : 0;
}

DWORD WINAPI RasEnumConnectionsA(LPRASCONNA connections, LPDWORD size, LPDWORD count) {
  if (const DWORD failure = Enter("RasEnumConnectionsA")) return failure;
  if (!size || !count) return ERROR_INVALID_PARAMETER;
  // Only the first element's size is checked, as RAS asks callers to set only that one. The check
  // is skipped when the buffer has no room for an element.
  if (connections && *size >= sizeof(RASCONNA) && connections[0].dwSize != sizeof(RASCONNA)) {
    return ERROR_INVALID_SIZE;
  }
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  const ULONGLONG now = GetTickCount64();
  std::vector<std::shared_ptr<Connection>> present;
  for (const auto& connection : machine.connections) {
    // Lingering connections are still listed; they disappear from the list when they are gone.
    if (machine.PresenceOf(*connection, now) != Presence::Gone) present.push_back(connection);
  }
  const DWORD needed = static_cast<DWORD>(present.size() * sizeof(RASCONNA));
  *count = static_cast<DWORD>(present.size());
  // Asks for more room and reports how much. For six connections that is 6 * sizeof(RASCONNA),
  // with nothing copied. A null buffer with no connections is a success, with count and size both
  // zero.
  if (!connections || *size < needed) {
    *size = needed;
    return present.empty() ? 0 : ERROR_BUFFER_TOO_SMALL;
  }
  for (std::size_t i = 0; i < present.size(); ++i) {
    RASCONNA& out = connections[i];
    // Clears what the caller had in the element, so fields not set below read as zero.
    std::memset(&out, 0, sizeof(out));
    out.dwSize = sizeof(RASCONNA);
    out.hrasconn = present[i]->handle;
    CopyField(out.szEntryName, present[i]->entryName);
    CopyField(out.szDeviceType, present[i]->deviceType);
    CopyField(out.szDeviceName, present[i]->deviceName);
  }
  *size = needed;
  return 0;
}

DWORD WINAPI RasDeleteEntryA(LPCSTR phonebook, LPCSTR name) {
  if (const DWORD failure = Enter("RasDeleteEntryA")) return failure;
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  // Erasing returns how many entries were removed: one is success, zero means there was no such
  // entry. Live connections are not touched.
  return machine.phonebook.erase(Key(phonebook, name)) ? 0 : ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
}

DWORD WINAPI RasGetProjectionInfoA(HRASCONN handle, RASPROJECTION projection, LPVOID buffer,
                                   LPDWORD size) {
  if (const DWORD failure = Enter("RasGetProjectionInfoA")) return failure;
  if (!size) return ERROR_INVALID_PARAMETER;
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  const std::shared_ptr<Connection> connection = machine.Find(handle);
  if (!connection || machine.PresenceOf(*connection, GetTickCount64()) == Presence::Gone) {
    return ERROR_INVALID_HANDLE;
  }
  // Zero means the connection has not been established. This is answered before the protocol is
  // considered, so an undecided dial reports an unfinished projection for any protocol.
  if (connection->connectedAt == 0) return kProjectionNotComplete;
  if (projection != RASP_PppIp) return ERROR_PROTOCOL_NOT_CONFIGURED;
  if (!buffer || *size < sizeof(RASPPPIPA)) {
    *size = sizeof(RASPPPIPA);
    return ERROR_BUFFER_TOO_SMALL;
  }
  auto* ip = static_cast<RASPPPIPA*>(buffer);
  // The buffer is large enough at this point, so its size field can be read.
  if (ip->dwSize != sizeof(RASPPPIPA)) return ERROR_INVALID_SIZE;
  ip->dwError = 0;
  CopyField(ip->szIpAddress, connection->script.clientIp);
  CopyField(ip->szServerIpAddress, connection->script.serverIp);
  return 0;
}

DWORD WINAPI RasGetConnectionStatistics(HRASCONN handle, RAS_STATS* stats) {
  if (const DWORD failure = Enter("RasGetConnectionStatistics")) return failure;
  if (!stats) return ERROR_INVALID_PARAMETER;
  if (stats->dwSize != sizeof(RAS_STATS)) return ERROR_INVALID_SIZE;
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  const std::shared_ptr<Connection> connection = machine.Find(handle);
  const ULONGLONG now = GetTickCount64();
  if (!connection || machine.PresenceOf(*connection, now) == Presence::Gone) {
    return ERROR_INVALID_HANDLE;
  }
  // Put aside because the clearing on the next line wipes it along with the counters.
  const DWORD size = stats->dwSize;
  std::memset(stats, 0, sizeof(*stats));
  stats->dwSize = size;
  // A dial that has not connected answers successfully with all counters at zero.
  if (connection->connectedAt == 0) return 0;
  const ULONGLONG elapsed = now - connection->connectedAt;
  // With 120000 bytes a second, 300 ms after connecting give 120000 * 300 / 1000 = 36000 bytes
  // received and a quarter of that, 9000, sent. The counters follow the clock, so no thread has to
  // update them.
  const ULONGLONG received = connection->script.bytesPerSecond * elapsed / 1000;
  stats->dwBytesRcved = static_cast<DWORD>(received);
  stats->dwBytesXmited = static_cast<DWORD>(received / 4);
  stats->dwConnectDuration = static_cast<DWORD>(elapsed);
  return 0;
}

DWORD WINAPI RasGetErrorStringA(UINT error, LPSTR buffer, DWORD size) {
  if (const DWORD failure = Enter("RasGetErrorStringA")) return failure;
  // Only numbers in the RAS range have a text here; for ERROR_ACCESS_DENIED the caller gets a
  // failure and must find the text elsewhere.
  if (!buffer || error < RASBASE || error > RASBASEEND) return ERROR_INVALID_PARAMETER;
  char generic[64];
  const char* text = RasErrorText(error);
  if (!text) {
    // Error 720, for example, becomes "Remote access error 720.", which fits the 64 bytes easily.
    std::snprintf(generic, sizeof(generic), "Remote access error %u.", error);
    text = generic;
  }
  // Equal length is refused as well, because the terminator needs a byte of its own: a text of 27
  // characters needs a buffer of 28.
  if (std::strlen(text) >= size) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(buffer, text, std::strlen(text) + 1);
  return 0;
}

// --- Exports that only tests call ---

void __cdecl StandinReset() {
  // Forgets the connections, so their old handles are no longer found. A dial thread still running
  // keeps its own share of its connection, so that memory stays valid.
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  machine.phonebook.clear();
  machine.connections.clear();
  machine.calls.clear();
  machine.dialed = false;
  machine.lastDial = {};
  machine.lastDialPhonebook.clear();
  machine.lastNotifierType = 0;
}

DWORD __cdecl StandinGetEntry(const char* name, RASENTRYA* entry, char* phonebook,
                              DWORD phonebookSize, BOOL* hasCredentials) {
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  for (const auto& [key, stored] : machine.phonebook) {
    // Compares the part after the bar, so tests find an entry by name in any phonebook and can
    // then check which one it was written to.
    if (key.substr(key.find('|') + 1) != Text(name)) continue;
    // Each output is optional; with all of them null the call only tests for existence.
    if (entry) *entry = stored.entry;
    if (phonebook && phonebookSize)
      std::snprintf(phonebook, phonebookSize, "%s", stored.phonebook.c_str());
    if (hasCredentials) *hasCredentials = stored.hasCredentials;
    return 0;
  }
  return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
}

DWORD __cdecl StandinGetLastDial(RASDIALPARAMSA* params, char* phonebook, DWORD phonebookSize,
                                 DWORD* notifierType) {
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  // No dial has reached the recording step since the last reset, so there is nothing to show.
  if (!machine.dialed) return ERROR_NO_CONNECTION;
  if (params) *params = machine.lastDial;
  if (phonebook && phonebookSize) {
    std::snprintf(phonebook, phonebookSize, "%s", machine.lastDialPhonebook.c_str());
  }
  if (notifierType) *notifierType = machine.lastNotifierType;
  return 0;
}

DWORD __cdecl StandinCallCount(const char* function) {
  Machine& machine = TheMachine();
  std::lock_guard<std::mutex> lock(machine.mutex);
  // Looks the name up without adding it, so a function that was never called counts as zero.
  const auto found = machine.calls.find(Text(function));
  return found == machine.calls.end() ? 0 : found->second;
}

}  // extern "C"
