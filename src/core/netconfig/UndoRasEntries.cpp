/*
 * Hangs up the connections that belong to the recorded entries, waits for all of them together,
 * and then deletes the entries one by one. The handles collected by HangUpConnectionsOf serve
 * twice: WaitUntilGone polls them, and the deletion loop checks them again for each record. The
 * wait wants a handle forgotten, but the later check is content with a disconnected one, so a slow
 * release alone does not count as a refusal.
 */
#include "core/netconfig/UndoRasEntries.h"

#include <algorithm>
#include <string>

#include "core/base/TextNumber.h"

namespace dezor {

namespace {

constexpr std::string_view kLogArea = "journal";

// The system no longer knows the handle: what a hang-up is waited for.
bool Forgotten(RasPort& ras, RasHandle handle) { return ras.GetConnectStatus(handle).result != 0; }

// The connection is down, though the system may still know its handle.
bool Down(RasPort& ras, RasHandle handle) {
  // The state is looked at only when the query succeeded; a failed query already means that the
  // handle is unknown.
  const RasStatus status = ras.GetConnectStatus(handle);
  return status.result != 0 || status.state == kRasStateDisconnected;
}

struct HungUp {
  RasHandle handle = 0;
  Text entryName;
};

std::vector<HungUp> HangUpConnectionsOf(const std::vector<RasEntryRecord>& records, RasPort& ras, LogPort& log) {
  std::vector<HungUp> hungUp;
  for (const RasActiveConnection& connection : ras.ActiveConnections()) {
    const bool ours = std::any_of(records.begin(), records.end(),
                                  [&](const RasEntryRecord& r) { return r.name == connection.entryName; });
    if (!ours) continue;
    const std::uint32_t result = ras.HangUp(connection.handle);
    if (result == 0) {
      log.Write(LogLevel::Info, kLogArea, u"hung up the connection of the phonebook entry " + connection.entryName);
    } else {
      log.Write(LogLevel::Warning, kLogArea,
                u"could not hang up the connection of the phonebook entry " + connection.entryName + u": error " +
                    DecimalText(result));
    }
    // Listed even when the hang-up was refused, so that the wait and the later check cover this
    // connection too.
    hungUp.push_back({connection.handle, connection.entryName});
  }
  return hungUp;
}

void WaitUntilGone(const std::vector<HungUp>& hungUp, RasPort& ras, EventLoop& loop) {
  const std::uint32_t start = loop.TickCount();
  for (;;) {
    const bool allGone =
        std::all_of(hungUp.begin(), hungUp.end(), [&](const HungUp& h) { return Forgotten(ras, h.handle); });
    if (allGone) return;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32.
    const std::uint32_t elapsed = loop.TickCount() - start;
    if (elapsed >= kLeftoverHangUpWaitMs || loop.Terminating()) return;
    // The last pause is cut to the time left: after 2980 ms it lasts 20 ms, not 50.
    DelayWithMessages(loop, std::min(kLeftoverHangUpPollMs, kLeftoverHangUpWaitMs - elapsed));
  }
}

}  // namespace

std::vector<RasEntryRecord> UndoRasEntries(const std::vector<RasEntryRecord>& records, RasPort& ras,
                                           EventLoop& loop, LogPort& log) {
  if (records.empty()) return {};
  const std::vector<HungUp> hungUp = HangUpConnectionsOf(records, ras, log);
  if (!hungUp.empty()) WaitUntilGone(hungUp, ras, loop);

  std::vector<RasEntryRecord> refused;
  for (const RasEntryRecord& record : records) {
    bool done = true;
    for (const HungUp& h : hungUp) {
      if (h.entryName != record.name || Down(ras, h.handle)) continue;
      log.Write(LogLevel::Warning, kLogArea,
                u"the connection of the phonebook entry " + record.name + u" is still up after " +
                    DecimalText(kLeftoverHangUpWaitMs) + u" ms");
      done = false;
    }
    const Text what = u"the phonebook entry " + record.name + (record.dialed ? u" (dialed)" : u" (never dialed)");
    // Tried even when a connection is still up. The record is then kept whatever the result, and
    // if the entry is gone by the next run, "not found" counts as done there.
    const std::uint32_t result = ras.DeleteEntry(record.name);
    if (result == 0) {
      log.Write(LogLevel::Info, kLogArea, u"deleted " + what + u" with its saved credentials");
    } else if (result == kRasEntryNotFound) {
      log.Write(LogLevel::Info, kLogArea, what + u" was deleted already");
    } else {
      log.Write(LogLevel::Warning, kLogArea, u"could not delete " + what + u": error " + DecimalText(result));
      done = false;
    }
    if (!done) refused.push_back(record);
  }
  return refused;
}

}  // namespace dezor
