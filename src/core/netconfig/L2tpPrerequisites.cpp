/*
 * Reads and writes the RasMan value for mode two and restarts the service around it.
 * ForceL2tpPrerequisites writes first, then restarts, and goes on to the restart even when the
 * write failed.
 */
#include "core/netconfig/L2tpPrerequisites.h"

namespace dezor {

namespace {

RegistryKey RasManParameters() {
  return {RegistryRoot::LocalMachine, Text(kRasManParametersKey), RegistryView::Native};
}

}  // namespace

L2tpPrerequisites::L2tpPrerequisites(RegistryPort& registry, ServiceControlPort& services,
                                     EventLoop& loop, LogPort& log, ServiceRestartTiming timing)
    : registry_(registry), log_(log), restart_(services, loop, log, timing) {}

ProhibitIpSecState L2tpPrerequisites::ReadProhibitIpSec() {
  const RegistryRead read = registry_.ReadValue(RasManParameters(), kProhibitIpSecValue);
  if (!read.keyOpened) return ProhibitIpSecState::KeyMissing;
  // get_if gives null for a value of another type, so the string "1" counts as NotSet, as does the
  // integer 0.
  const std::uint32_t* number =
      read.value ? std::get_if<std::uint32_t>(&*read.value) : nullptr;
  return number != nullptr && *number == 1 ? ProhibitIpSecState::Set : ProhibitIpSecState::NotSet;
}

bool L2tpPrerequisites::SetProhibitIpSec() {
  const RegistryKey key = RasManParameters();
  const bool written = registry_.CreateKey(key) &&
                       registry_.WriteValue(key, kProhibitIpSecValue, std::uint32_t{1});
  if (!written) log_.Write(LogLevel::Warning, "l2tp", u"ProhibitIPSec could not be written");
  return written;
}

void L2tpPrerequisites::ForceL2tpPrerequisites() {
  SetProhibitIpSec();
  // Run processes window messages, so a command can call in here again; that inner call stops
  // after its write.
  if (restarting_) return;
  // The destructor clears the flag even if Run throws; otherwise no later call would restart
  // anything.
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
  } busy(restarting_);
  restart_.Run();
}

}  // namespace dezor
