#pragma once
// The client's RAS, watched for how long it waits on each hang-up: from the
// hang-up to its last look at that connection's state in the same handler,
// counting only the time that handler slept itself (not the handlers that ran
// inside its waits).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ports/RasPort.h"
#include "unit/WaitRecorder.h"

namespace dezor::test {

struct HangUpWaits {
  std::size_t count = 0;
  std::size_t givenUp = 0;  // the connection still answered at the last look
  std::uint64_t longestMs = 0;
  std::string longestIn;  // the handler that waited longest
};

class HangUpWatch final : public RasPort {
 public:
  HangUpWatch(RasPort& ras, const WaitRecorder& waits) : ras_(ras), waits_(waits) {}

  const HangUpWaits& Waits() const { return figures_; }
  // Counts the wait still watched.
  void Finish() { EndWatch(true); }

  std::uint32_t HangUp(RasHandle handle) override;
  RasStatus GetConnectStatus(RasHandle handle) override;

  std::uint32_t SetEntryProperties(TextView entryName, const RasEntryProperties& props) override {
    return Other(ras_.SetEntryProperties(entryName, props));
  }
  std::uint32_t SetEntryDialParams(TextView entryName, const RasDialCredentials& credentials) override {
    return Other(ras_.SetEntryDialParams(entryName, credentials));
  }
  std::uint32_t GetEntryDialParams(TextView entryName, RasDialCredentials& credentials) override {
    return Other(ras_.GetEntryDialParams(entryName, credentials));
  }
  std::uint32_t GetEntryPhoneNumber(TextView entryName, Text& phoneNumber) override {
    return Other(ras_.GetEntryPhoneNumber(entryName, phoneNumber));
  }
  std::uint32_t ValidateEntryName(TextView entryName) override {
    return Other(ras_.ValidateEntryName(entryName));
  }
  std::uint32_t DeleteEntry(TextView entryName) override { return Other(ras_.DeleteEntry(entryName)); }
  std::uint32_t Dial(TextView entryName, const RasDialCredentials& credentials, RasHandle& handle,
                     RasDialNotifier notify) override {
    return Other(ras_.Dial(entryName, credentials, handle, std::move(notify)));
  }
  std::uint32_t GetClientIp(RasHandle handle, Text& clientIp) override {
    return Other(ras_.GetClientIp(handle, clientIp));
  }
  std::uint32_t GetServerIp(RasHandle handle, Text& serverIp) override {
    return Other(ras_.GetServerIp(handle, serverIp));
  }
  std::optional<RasActiveConnection> FirstActiveConnection() override {
    EndWatch();
    return ras_.FirstActiveConnection();
  }
  std::vector<RasActiveConnection> ActiveConnections() override {
    EndWatch();
    return ras_.ActiveConnections();
  }
  std::uint32_t GetStatistics(RasHandle handle, RasByteCounts& counts) override {
    return Other(ras_.GetStatistics(handle, counts));
  }
  Text ErrorText(std::uint32_t error) override { return ras_.ErrorText(error); }

 private:
  // Any other call of the waiting handler ends its wait; the next hang-up
  // ends it wherever it is.
  std::uint32_t Other(std::uint32_t result) {
    EndWatch();
    return result;
  }
  void EndWatch(bool whereverItIs = false);

  RasPort& ras_;
  const WaitRecorder& waits_;
  HangUpWaits figures_;
  bool watching_ = false;
  RasHandle handle_ = 0;
  std::uint64_t frame_ = 0;
  std::string handler_;
  std::uint64_t sleptAtHangUp_ = 0;
  std::uint64_t waitedMs_ = 0;
  bool stillUp_ = false;
};

}  // namespace dezor::test
