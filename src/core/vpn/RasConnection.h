#pragma once
// The dialer: dials a phonebook entry asynchronously, follows the dial through
// the RAS state numbers, queries and hangs up connections and deletes entries.
//
// Every operation returns a RAS number (0 on success) and never throws; on
// failure `StatusStr` holds the system's text for the number. All entry
// operations use the all-users phonebook.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/base/Text.h"
#include "core/ports/EventLoop.h"
#include "core/ports/RasPort.h"

namespace dezor {

class RasConnection {
 public:
  // Both must outlive the dialer.
  RasConnection(RasPort& ras, EventLoop& loop);
  ~RasConnection();
  RasConnection(const RasConnection&) = delete;
  RasConnection& operator=(const RasConnection&) = delete;

  // The entry that GetDialParams, ConnectEx, GetEntryProperties and
  // DeletePhonebook work on.
  Text EntryName;

  // The RAS state of the dial as last reported or queried (0 to 23, 4096 to
  // 4100, 8192 connected, 8193 disconnected), or the error number when the
  // dial failed (600 and above; 601 also when a queried handle is dead).
  std::uint32_t ConnectState() const;
  // Text of the last status or error.
  const Text& StatusStr() const;
  // The tunnel's local IPv4 address: read by GetProtocolEx, and when a dial
  // reports that it has connected.
  const Text& ClientIP() const;
  // The phone number (server address) of `EntryName`, after GetEntryProperties.
  const Text& PhoneCanonical() const;
  // Name and handle of the first active connection, after GetConnection;
  // empty and 0 when none is listed.
  const Text& CurConnName() const;
  RasHandle CurRasConn() const;
  // The saved credentials of `EntryName` read by GetDialParams.
  const RasDialCredentials& DialParams() const;

  // Reads the saved user name, password and domain of `EntryName`.
  std::uint32_t GetDialParams();
  // Starts an asynchronous dial of `EntryName` with the credentials read by
  // GetDialParams; on 0, `handle` names the dial. From then on each state the
  // system reports is stored in ConnectState (with its text in StatusStr),
  // and the error number when the dial fails, until the next ConnectEx or
  // RetireDials: what an earlier dial reports after that is dropped. A dial
  // hung up with no newer one started keeps reporting its late error.
  std::uint32_t ConnectEx(RasHandle& handle);
  // A new attempt begins: nothing an earlier dial reports from now on is
  // stored, and ConnectState starts over (0) until the next dial reports.
  void RetireDials();
  // Told of every error the latest dial reports, after it is stored; called
  // from the dial's notification on the event loop's thread.
  void SetDialErrorListener(std::function<void(std::uint32_t error)> listener);
  // The text of ConnectState: "Connected/Online" for 8192, the state's name
  // for the other states, the system's error text for error numbers.
  Text GetMessText() const;
  // Refreshes ConnectState and StatusStr from the system: 601 first, then,
  // when the handle is not 0 and the system answers, the connection's state
  // (or the error that ended its dial). A dead or 0 handle reads 601.
  std::uint32_t CurrentStatusEx(RasHandle handle, int subEntry);
  // Reads the IP projection of the connection; on 0, ClientIP holds it.
  std::uint32_t GetProtocolEx(RasHandle handle);
  // Reads `EntryName`; 0 when it exists, and PhoneCanonical then holds its
  // phone number.
  std::uint32_t GetEntryProperties();
  // Hangs the handle up, then polls its state every 50 ms until it reads 8193
  // or 601 or `timeoutMs` have passed. The waits between polls process
  // pending events (see the source for why, whatever `events` says).
  // Returns the hang-up's result.
  std::uint32_t DisconnectEx(RasHandle handle, int subEntry, bool events, std::uint32_t timeoutMs);
  // 0 when the name is usable and no entry has it.
  std::uint32_t ValidateName(TextView entryName);
  // Reads the first active connection into CurConnName and CurRasConn; not 0
  // when the system lists none.
  std::uint32_t GetConnection();
  // Deletes the entry `EntryName`; on success `EntryName` becomes empty.
  std::uint32_t DeletePhonebook();

  // The poll period and the tick of DisconnectEx.
  static constexpr std::uint32_t kDisconnectPollMs = 50;

 private:
  struct DialState;

  std::uint32_t Fail(std::uint32_t result);  // notes the system's text; returns result

  RasPort& ras_;
  EventLoop& loop_;
  // Shared with the dial notifier, which may outlive this object inside the
  // adapter; it then finds the state gone and does nothing.
  std::shared_ptr<DialState> state_;
  Text phoneCanonical_;
  Text curConnName_;
  RasHandle curRasConn_ = 0;
  RasDialCredentials dialParams_;
};

}  // namespace dezor
