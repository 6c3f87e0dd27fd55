/*
 * Keeps a phonebook entry on record from before it is written until it is deleted and none of this
 * run's dials of it is up. Two pieces of state link the calls: the open dials by handle, and the
 * entries deleted while still connected, whose records are dropped by a later hang-up.
 */
#include "core/netconfig/JournaledRas.h"

namespace dezor {

bool JournaledRas::Down(RasHandle handle) {
  const RasStatus status = ras_.GetConnectStatus(handle);
  return status.result != 0 || status.state == kRasStateDisconnected;
}

// Dials found down are dropped along the way. The first one still up parks the entry in deleted_
// and ends the search, leaving the record for HangUp to finish.
void JournaledRas::ForgetOnceDown(const Text& entryName) {
  for (auto dial = dials_.begin(); dial != dials_.end();) {
    if (dial->second != entryName) {
      ++dial;
    } else if (Down(dial->first)) {
      dial = dials_.erase(dial);
    } else {
      deleted_.insert(entryName);
      return;
    }
  }
  deleted_.erase(entryName);
  if (journal_.ForgetRasEntry(entryName)) journal_.Save();
}

std::uint32_t JournaledRas::SetEntryProperties(TextView entryName, const RasEntryProperties& props) {
  const bool recorded = journal_.RecordRasEntry(entryName);
  if (recorded) journal_.Save();
  const std::uint32_t result = ras_.SetEntryProperties(entryName, props);
  if (result == 0) {
    // The entry exists again, so a pending deletion no longer applies; left in place, it would let
    // the next hang-up drop the record of a live entry.
    deleted_.erase(Text(entryName));
  } else if (recorded) {
    // Refused: unless the system made the entry all the same, there is
    // nothing to delete later.
    Text phoneNumber;
    if (ras_.GetEntryPhoneNumber(entryName, phoneNumber) != 0 && journal_.ForgetRasEntry(entryName)) {
      journal_.Save();
    }
  }
  return result;
}

std::uint32_t JournaledRas::Dial(TextView entryName, const RasDialCredentials& credentials, RasHandle& handle,
                                 RasDialNotifier notify) {
  const std::uint32_t result = ras_.Dial(entryName, credentials, handle, std::move(notify));
  if (result != 0) return result;
  dials_[handle] = Text(entryName);
  if (journal_.MarkRasEntryDialed(entryName)) journal_.Save();
  return result;
}

std::uint32_t JournaledRas::HangUp(RasHandle handle) {
  const std::uint32_t result = ras_.HangUp(handle);
  const auto dial = dials_.find(handle);
  // A refused hang-up still counts when the connection is down anyway; otherwise the dial stays
  // listed so that it can be tried again.
  if (dial == dials_.end() || (result != 0 && !Down(handle))) return result;
  // Copied because erasing the dial destroys the stored name.
  const Text entryName = dial->second;
  dials_.erase(dial);
  if (deleted_.contains(entryName)) ForgetOnceDown(entryName);
  return result;
}

std::uint32_t JournaledRas::DeleteEntry(TextView entryName) {
  const std::uint32_t result = ras_.DeleteEntry(entryName);
  // An entry the system does not know is as good as deleted, so its record can go too.
  if ((result == 0 || result == kRasEntryNotFound) && journal_.Entries().FindRasEntry(entryName)) {
    ForgetOnceDown(Text(entryName));
  }
  return result;
}

}  // namespace dezor
