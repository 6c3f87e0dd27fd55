/*
 * Drives Windows dial-up networking: it edits phonebook entries, dials, hangs up and queries
 * connections, converting between UTF-16 text and ANSI structures. Where the library lacks a
 * function, methods answer missingError, except that the connection list is then empty and
 * ErrorText falls back on the system. Dial registers its notifier with relay_ and gives RAS a
 * ticket; OnRasDialEvent later posts through that ticket. HangUp and the destructor tell the
 * relay, so events of ended dials can be handled there.
 */
#include "platform/win32/Win32Ras.h"

#include <raserror.h>
#include <shlobj.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/win32/RasDialRelay.h"
#include "platform/win32/RasEntryLayout.h"
#include "platform/win32/Win32AnsiText.h"

namespace dezor::win32 {

namespace {

// Gives an empty string when the folder cannot be found or TextToAnsi yields nothing for the path.
std::string CommonPhonebookPath() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(
          SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
    return std::string();
  }
  std::wstring path = folder;
  path += L"\\Microsoft\\Network\\Connections\\Pbk\\rasphone.pbk";
  return TextToAnsi(TextView(reinterpret_cast<const char16_t*>(path.c_str()), path.size()))
      .value_or(std::string());
}

// A handle is a pointer type while RasHandle is a number, so both directions pass through
// intptr_t.
HRASCONN ToHrasconn(RasHandle handle) {
  return reinterpret_cast<HRASCONN>(static_cast<std::intptr_t>(handle));
}

RasHandle FromHrasconn(HRASCONN handle) {
  return static_cast<RasHandle>(reinterpret_cast<std::intptr_t>(handle));
}

// Dial parameters hold a password: cleared before they leave the stack.
struct DialParams {
  RASDIALPARAMSA params{};
  // RAS reads dwSize to tell which version of the structure it was given, so it must be set before
  // any call.
  DialParams() { params.dwSize = sizeof(params); }
  // A plain memset on an object about to die may be optimized away; SecureZeroMemory is not.
  ~DialParams() { SecureZeroMemory(&params, sizeof(params)); }
  DialParams(const DialParams&) = delete;
  DialParams& operator=(const DialParams&) = delete;
};

// Stops at the first field that CopyToAnsiField refuses. Earlier fields may be filled by then,
// which is why callers pass the params of a DialParams, whose destructor clears them.
bool FillDialParams(TextView entryName, const RasDialCredentials& credentials, RASDIALPARAMSA& p) {
  return CopyToAnsiField(entryName, p.szEntryName) &&
         CopyToAnsiField(credentials.userName, p.szUserName) &&
         CopyToAnsiField(credentials.password, p.szPassword) &&
         CopyToAnsiField(credentials.domain, p.szDomain);
}

// What RAS holds for one dial: the relay and the dial's number. RAS hands it
// back with every notification. It is freed with the last notification RAS
// sends for the dial (connected, disconnected or failed), or at the first
// notification after the relay closed; the callback's zero answer then tells
// RAS to send no more. A dial hung up before its last notification keeps its
// ticket (a few bytes): RAS may still call with it.
struct DialTicket {
  std::shared_ptr<RasDialRelay> relay;
  std::uint64_t dial = 0;
};

// RAS calls this with the ticket address that Dial put in dwCallbackId. It only forwards the state
// and error to the relay and decides whether the ticket lives on.
DWORD WINAPI OnRasDialEvent(ULONG_PTR callbackId, DWORD /*subEntry*/, HRASCONN /*connection*/,
                            UINT /*message*/, RASCONNSTATE state, DWORD error,
                            DWORD /*extendedError*/) {
  auto* ticket = reinterpret_cast<DialTicket*>(callbackId);
  if (!ticket) return 0;
  const RasDialEvent event{static_cast<std::uint32_t>(state), error};
  const bool posted = ticket->relay->Post(ticket->dial, event);
  // Deleting the ticket and answering 0 belong together: answering 1 after the delete would let
  // the next notification use freed memory.
  if (RasDialRelay::IsLastReport(event) || !posted) {
    delete ticket;
    return 0;
  }
  return 1;
}

}  // namespace

Win32Ras::Win32Ras(EventLoop& loop) : Win32Ras(loop, RasApiLibrary::LoadSystem()) {}

Win32Ras::Win32Ras(EventLoop& loop, const std::wstring& libraryPath)
    : Win32Ras(loop, RasApiLibrary::LoadFrom(libraryPath)) {}

// The relay is shared because each ticket holds its own reference, so it stays valid for a late
// notification even after this object is gone.
Win32Ras::Win32Ras(EventLoop& loop, RasApiLibrary api)
    : api_(api), phonebook_(CommonPhonebookPath()), relay_(std::make_shared<RasDialRelay>(loop)) {}

Win32Ras::~Win32Ras() { relay_->Close(); }

std::uint32_t Win32Ras::SetEntryProperties(TextView entryName, const RasEntryProperties& props) {
  if (!api_.setEntryProperties) return api_.missingError;
  const std::optional<std::string> name = TextToAnsi(entryName);
  if (!name) return ERROR_INVALID_PARAMETER;
  // Left unset here, since BuildRasEntry fills it; a nonzero result from there is returned before
  // RAS sees the structure.
  RASENTRYA entry;
  if (const DWORD result = BuildRasEntry(props, entry); result != 0) return result;
  return api_.setEntryProperties(Phonebook(), name->c_str(), &entry, sizeof(entry), nullptr, 0);
}

std::uint32_t Win32Ras::SetEntryDialParams(TextView entryName,
                                           const RasDialCredentials& credentials) {
  if (!api_.setEntryDialParams) return api_.missingError;
  DialParams p;
  if (!FillDialParams(entryName, credentials, p.params)) return ERROR_INVALID_PARAMETER;
  // FALSE means the stored password is not to be removed, so the one in the structure is saved
  // with the entry.
  return api_.setEntryDialParams(Phonebook(), &p.params, FALSE);
}

std::uint32_t Win32Ras::GetEntryDialParams(TextView entryName, RasDialCredentials& credentials) {
  if (!api_.getEntryDialParams) return api_.missingError;
  DialParams p;
  if (!CopyToAnsiField(entryName, p.params.szEntryName)) return ERROR_INVALID_PARAMETER;
  BOOL hasPassword = FALSE;
  const DWORD result = api_.getEntryDialParams(Phonebook(), &p.params, &hasPassword);
  // On failure the caller's credentials stay as they were.
  if (result != 0) return result;
  credentials.userName = AnsiFieldToText(p.params.szUserName);
  // Without the password flag the field holds nothing to rely on, so the password is returned
  // empty.
  credentials.password = hasPassword ? AnsiFieldToText(p.params.szPassword) : Text();
  credentials.domain = AnsiFieldToText(p.params.szDomain);
  return 0;
}

std::uint32_t Win32Ras::GetEntryPhoneNumber(TextView entryName, Text& phoneNumber) {
  if (!api_.getEntryProperties) return api_.missingError;
  const std::optional<std::string> name = TextToAnsi(entryName);
  if (!name) return ERROR_INVALID_PARAMETER;
  // An entry with alternate numbers needs room behind the structure; the
  // first call says how much.
  std::vector<RASENTRYA> buffer(1);
  DWORD size = sizeof(RASENTRYA);
  // Starting with the "too small" code gets the loop through its first pass.
  DWORD result = ERROR_BUFFER_TOO_SMALL;
  // The second pass uses the size reported by the first. If the entry has grown again by then, the
  // error goes to the caller.
  for (int attempt = 0; attempt < 2 && result == ERROR_BUFFER_TOO_SMALL; ++attempt) {
    if (size > buffer.size() * sizeof(RASENTRYA)) {
      // Rounds up to whole structures: a need of one structure plus 100 bytes gives two elements.
      // Using RASENTRYA elements also keeps the buffer aligned.
      buffer.resize((size + sizeof(RASENTRYA) - 1) / sizeof(RASENTRYA));
    }
    size = static_cast<DWORD>(buffer.size() * sizeof(RASENTRYA));
    std::memset(buffer.data(), 0, size);
    // This is the size of the structure alone; the size of the whole buffer goes in the separate
    // argument.
    buffer[0].dwSize = sizeof(RASENTRYA);
    result =
        api_.getEntryProperties(Phonebook(), name->c_str(), buffer.data(), &size, nullptr, nullptr);
  }
  if (result != 0) return result;
  phoneNumber = AnsiFieldToText(buffer[0].szLocalPhoneNumber);
  return 0;
}

std::uint32_t Win32Ras::ValidateEntryName(TextView entryName) {
  if (!api_.validateEntryName) return api_.missingError;
  const std::optional<std::string> name = TextToAnsi(entryName);
  if (!name) return ERROR_INVALID_NAME;
  // The code comes back unchanged, so a well-formed name that is already in the phonebook is also
  // nonzero, as ERROR_ALREADY_EXISTS.
  return api_.validateEntryName(Phonebook(), name->c_str());
}

std::uint32_t Win32Ras::DeleteEntry(TextView entryName) {
  if (!api_.deleteEntry) return api_.missingError;
  const std::optional<std::string> name = TextToAnsi(entryName);
  // A name with no ANSI form cannot be passed to RAS, so it is answered like an entry that is not
  // there.
  if (!name) return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
  return api_.deleteEntry(Phonebook(), name->c_str());
}

// Starts a dial and returns without waiting for the connection: 0 means that dialling has begun,
// and progress arrives through notify. On failure the return value carries the error and the
// notifier is removed.
std::uint32_t Win32Ras::Dial(TextView entryName, const RasDialCredentials& credentials,
                             RasHandle& handle, RasDialNotifier notify) {
  handle = 0;
  if (!api_.dial) return api_.missingError;
  DialParams p;
  if (!FillDialParams(entryName, credentials, p.params)) return ERROR_INVALID_PARAMETER;

  // The notifier is registered before the dial because RAS may report before the call returns. The
  // dial's number identifies it until the handle is known and Bind can link the two.
  const std::uint64_t dial = relay_->Add(std::move(notify));
  auto* ticket = new DialTicket{relay_, dial};
  p.params.dwCallbackId = reinterpret_cast<ULONG_PTR>(ticket);
  HRASCONN connection = nullptr;
  // Notifier type 2 selects the callback form that receives dwCallbackId, which must match the
  // signature of OnRasDialEvent.
  const DWORD result = api_.dial(nullptr, Phonebook(), &p.params, 2,
                                 reinterpret_cast<LPVOID>(&OnRasDialEvent), &connection);
  if (result != 0) {
    relay_->Remove(dial);
    if (connection) {
      // A handle given with a failure must still be hung up. RAS may yet
      // report on it, so the ticket stays.
      if (api_.hangUp) api_.hangUp(connection);
    } else {
      delete ticket;  // no connection: nothing can report
    }
    return result;
  }
  handle = FromHrasconn(connection);
  relay_->Bind(dial, handle);
  return 0;
}

// The result field tells whether the query worked, while state and error describe the connection.
// When the query fails, those two keep their initial values.
RasStatus Win32Ras::GetConnectStatus(RasHandle handle) {
  RasStatus status;
  if (!api_.getConnectStatus) {
    status.result = api_.missingError;
    return status;
  }
  if (handle == 0) {
    status.result = ERROR_INVALID_HANDLE;
    return status;
  }
  RASCONNSTATUSA connection{};
  connection.dwSize = sizeof(connection);
  status.result = api_.getConnectStatus(ToHrasconn(handle), &connection);
  if (status.result == 0) {
    status.state = static_cast<std::uint32_t>(connection.rasconnstate);
    status.error = connection.dwError;
  }
  return status;
}

// Failure can come from two levels: the query itself, or the IP negotiation recorded in the
// projection. A query that returns 0 with a nonzero dwError therefore still counts as failed, and
// callers leave their output text alone.
std::uint32_t Win32Ras::ReadIpProjection(RasHandle handle, RASPPPIPA& projection) {
  if (!api_.getProjectionInfo) return api_.missingError;
  projection = {};
  projection.dwSize = sizeof(projection);
  DWORD size = sizeof(projection);
  const DWORD result = api_.getProjectionInfo(ToHrasconn(handle), RASP_PppIp, &projection, &size);
  if (result != 0) return result;
  return projection.dwError;
}

std::uint32_t Win32Ras::GetClientIp(RasHandle handle, Text& clientIp) {
  RASPPPIPA projection;
  if (const std::uint32_t result = ReadIpProjection(handle, projection)) return result;
  clientIp = AnsiFieldToText(projection.szIpAddress);
  return 0;
}

std::uint32_t Win32Ras::GetServerIp(RasHandle handle, Text& serverIp) {
  RASPPPIPA projection;
  if (const std::uint32_t result = ReadIpProjection(handle, projection)) return result;
  serverIp = AnsiFieldToText(projection.szServerIpAddress);
  return 0;
}

std::uint32_t Win32Ras::HangUp(RasHandle handle) {
  // The relay is told first, since hanging up can itself cause notifications, and it is told even
  // when the library has no hang-up function.
  relay_->HungUp(handle);
  if (!api_.hangUp) return api_.missingError;
  return api_.hangUp(ToHrasconn(handle));
}

// Takes the first connection in the order RAS lists them. An empty result means either that there
// is none or that the listing failed.
std::optional<RasActiveConnection> Win32Ras::FirstActiveConnection() {
  const std::vector<RasActiveConnection> listed = ActiveConnections();
  if (listed.empty()) return std::nullopt;
  return listed.front();
}

std::vector<RasActiveConnection> Win32Ras::ActiveConnections() {
  if (!api_.enumConnections) return {};
  std::vector<RASCONNA> connections(4);
  DWORD result = ERROR_BUFFER_TOO_SMALL;
  DWORD count = 0;
  // Connections may appear between two calls, so a larger buffer can again be too small; three
  // attempts bound the loop.
  for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_TOO_SMALL; ++attempt) {
    DWORD size = static_cast<DWORD>(connections.size() * sizeof(RASCONNA));
    std::memset(connections.data(), 0, size);
    // RAS reads the structure size from the first element only.
    connections[0].dwSize = sizeof(RASCONNA);
    count = 0;
    result = api_.enumConnections(connections.data(), &size, &count);
    if (result == ERROR_BUFFER_TOO_SMALL) {
      // Here size holds the bytes needed: six connections give 6 + 1 = 7 elements, the spare one
      // allowing for a connection made meanwhile.
      connections.resize(size / sizeof(RASCONNA) + 1);
    }
  }
  std::vector<RasActiveConnection> listed;
  if (result != 0) return listed;
  // The second condition keeps the loop inside the buffer whatever count says.
  for (DWORD i = 0; i < count && i < connections.size(); ++i) {
    listed.push_back({FromHrasconn(connections[i].hrasconn), AnsiFieldToText(connections[i].szEntryName)});
  }
  return listed;
}

std::uint32_t Win32Ras::GetStatistics(RasHandle handle, RasByteCounts& counts) {
  if (!api_.getConnectionStatistics) return api_.missingError;
  RAS_STATS stats{};
  stats.dwSize = sizeof(stats);
  const DWORD result = api_.getConnectionStatistics(ToHrasconn(handle), &stats);
  if (result != 0) return result;
  // The RAS counters are 32 bits wide, so they start again from 0 after 4,294,967,295 bytes; a
  // smaller value than before need not mean a new connection.
  counts.transmitted = stats.dwBytesXmited;
  counts.received = stats.dwBytesRcved;
  return 0;
}

// Tries three sources in turn: the RAS message, the system message and finally the number in
// digits, so the result is not empty. An error 12345678 unknown to both becomes "12345678".
Text Win32Ras::ErrorText(std::uint32_t error) {
  if (api_.getErrorString) {
    char text[512] = {};
    if (api_.getErrorString(error, text, sizeof(text)) == 0 && text[0] != '\0') {
      return AnsiFieldToText(text);
    }
  }
  // Not a RAS number, or no RAS library: the system's own text for the number.
  wchar_t* buffer = nullptr;
  // With the allocate flag the system stores a new buffer's address in the pointer, hence the cast
  // of its address and the LocalFree below. Inserts are ignored because no arguments are supplied
  // for placeholders such as %1.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  Text text;
  if (length > 0 && buffer) {
    text.assign(reinterpret_cast<const char16_t*>(buffer), length);
    // System messages usually end in a line break, which would show up inside the caller's text.
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) {
      text.pop_back();
    }
  }
  if (buffer) LocalFree(buffer);
  if (text.empty()) {
    const std::string digits = std::to_string(error);
    text.assign(digits.begin(), digits.end());
  }
  return text;
}

}  // namespace dezor::win32
