#pragma once
// RAS with the client's phonebook entries journaled. Each connection attempt
// writes a fresh entry (with its saved dial credentials), dials it and
// deletes it once connected or given up; a kill or a power loss in between
// leaves the entry, its credentials and perhaps a live connection behind.
// So the entry's name is recorded before the entry is written, and marked
// dialed once its dial has started. The record goes when the entry is
// deleted and its connection is down: hung up, never dialed, or no longer
// known to the system. Everything else passes straight through.
#include <map>
#include <set>

#include "core/netconfig/NetworkJournal.h"
#include "core/ports/RasPort.h"

namespace dezor {

class JournaledRas final : public RasPort {
 public:
  JournaledRas(RasPort& ras, NetworkJournal& journal) : ras_(ras), journal_(journal) {}

  std::uint32_t SetEntryProperties(TextView entryName, const RasEntryProperties& props) override;
  std::uint32_t SetEntryDialParams(TextView entryName, const RasDialCredentials& credentials) override {
    return ras_.SetEntryDialParams(entryName, credentials);
  }
  std::uint32_t GetEntryDialParams(TextView entryName, RasDialCredentials& credentials) override {
    return ras_.GetEntryDialParams(entryName, credentials);
  }
  std::uint32_t GetEntryPhoneNumber(TextView entryName, Text& phoneNumber) override {
    return ras_.GetEntryPhoneNumber(entryName, phoneNumber);
  }
  std::uint32_t ValidateEntryName(TextView entryName) override { return ras_.ValidateEntryName(entryName); }
  std::uint32_t DeleteEntry(TextView entryName) override;
  std::uint32_t Dial(TextView entryName, const RasDialCredentials& credentials, RasHandle& handle,
                     RasDialNotifier notify) override;
  RasStatus GetConnectStatus(RasHandle handle) override { return ras_.GetConnectStatus(handle); }
  std::uint32_t GetClientIp(RasHandle handle, Text& clientIp) override { return ras_.GetClientIp(handle, clientIp); }
  std::uint32_t GetServerIp(RasHandle handle, Text& serverIp) override { return ras_.GetServerIp(handle, serverIp); }
  std::uint32_t HangUp(RasHandle handle) override;
  std::optional<RasActiveConnection> FirstActiveConnection() override { return ras_.FirstActiveConnection(); }
  std::vector<RasActiveConnection> ActiveConnections() override { return ras_.ActiveConnections(); }
  std::uint32_t GetStatistics(RasHandle handle, RasByteCounts& counts) override {
    return ras_.GetStatistics(handle, counts);
  }
  Text ErrorText(std::uint32_t error) override { return ras_.ErrorText(error); }

 private:
  // The connection is gone or going: the system no longer knows the handle,
  // or reports it disconnected.
  bool Down(RasHandle handle);
  // The entry is deleted: its record goes once no dial of it is up.
  void ForgetOnceDown(const Text& entryName);

  RasPort& ras_;
  NetworkJournal& journal_;
  // This run's dials not hung up yet, with their entries.
  std::map<RasHandle, Text> dials_;
  // Entries deleted while a dial of theirs was up.
  std::set<Text, std::less<>> deleted_;
};

}  // namespace dezor
