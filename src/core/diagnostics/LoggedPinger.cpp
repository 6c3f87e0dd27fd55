/*
 * Passes an echo's outcome through to the caller, result or exception alike, and warns only when a
 * host's failure is news. Echo reduces the outcome to a failure text, empty for a reply, and
 * Changed compares it with the text remembered for that host.
 */
#include "core/diagnostics/LoggedPinger.h"

#include <exception>

namespace dezor {

namespace {

std::string FailureOf(EchoStatus status) {
  switch (status) {
    case EchoStatus::Reply:
      return {};
    case EchoStatus::TimedOut:
      return "no reply";
    case EchoStatus::Unreachable:
      return "unreachable";
    case EchoStatus::Unresolved:
      return "name does not resolve";
    case EchoStatus::Failed:
      break;
  }
  return "could not be sent";
}

}  // namespace

EchoResult LoggedPinger::Echo(TextView host, const EchoSettings& settings) {
  std::string failure;
  std::exception_ptr error;
  EchoResult result;
  try {
    result = inner_.Echo(host, settings);
    failure = FailureOf(result.status);
  } catch (const std::exception& exception) {
    failure = std::string("error: ") + exception.what();
    error = std::current_exception();
  } catch (...) {
    failure = "error";
    error = std::current_exception();
  }
  if (Changed(host, failure)) {
    log_.Write(LogLevel::Warning, "probe", Text(host) + u": " + Utf8ToText(failure));
  }
  // Held back until the log line is written, then raised again with its original type.
  if (error) std::rethrow_exception(error);
  return result;
}

bool LoggedPinger::Changed(TextView host, const std::string& failure) {
  // Lookup and update share one lock, so two threads bringing the same new failure of a host log
  // it once.
  std::lock_guard lock(mutex_);
  const auto known = failing_.find(host);
  if (failure.empty()) {
    if (known != failing_.end()) failing_.erase(known);
    return false;
  }
  if (known != failing_.end() && known->second == failure) return false;
  failing_.insert_or_assign(Text(host), failure);
  return true;
}

}  // namespace dezor
