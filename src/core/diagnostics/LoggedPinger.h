#pragma once
// A PingerPort that passes every echo request on and writes probe failures to
// the diagnostics log (area "probe"): the host and what happened ("no reply",
// "unreachable", "name does not resolve", "could not be sent", or the error
// the pinger raised, which then goes on to the caller).
//
// A host is logged when it starts failing or fails in another way than
// before; while it keeps failing the same way it is not logged again, so a
// batch test over silent lines, pass after pass, does not flood the log. A
// host that answers again is forgotten: its next failure is logged anew.
// Any thread may call it (the batch test's workers do).
#include <map>
#include <mutex>
#include <string>

#include "core/ports/LogPort.h"
#include "core/ports/PingerPort.h"

namespace dezor {

class LoggedPinger final : public PingerPort {
 public:
  // Both must outlive this port.
  LoggedPinger(PingerPort& inner, LogPort& log) : inner_(inner), log_(log) {}

  EchoResult Echo(TextView host, const EchoSettings& settings) override;

 private:
  // Records `failure` ("" when the host answered) and says whether it is news.
  bool Changed(TextView host, const std::string& failure);

  PingerPort& inner_;
  LogPort& log_;
  std::mutex mutex_;
  std::map<Text, std::string, std::less<>> failing_;
};

}  // namespace dezor
