#pragma once
// A scripted pinger. Each host answers by its script: a reply after a round-trip
// time, a loss (no reply; the call is taken to have waited the full time-out), a
// name that does not resolve, or an error thrown by the call. Scripts are per
// host name as written; a host without a script loses every request unless
// told otherwise (an empty name does not resolve). A script of
// several answers is played in order and its last answer repeats. Nothing sleeps:
// the call returns at once and reports in `elapsedMs` how long it would have
// taken. Safe to call from several threads.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/ports/PingerPort.h"

namespace dezor::sim {

// The error a scripted call throws.
class SimPingerFault : public std::runtime_error {
 public:
  SimPingerFault() : std::runtime_error("scripted pinger fault") {}
};

class SimPinger : public PingerPort {
 public:
  struct Answer {
    enum class Kind { Reply, Loss, Unresolved, Throw };
    Kind kind = Kind::Loss;
    std::uint32_t roundTripMs = 0;
  };
  static Answer Reply(std::uint32_t roundTripMs) { return {Answer::Kind::Reply, roundTripMs}; }
  static Answer Loss() { return {Answer::Kind::Loss, 0}; }
  static Answer Unresolved() { return {Answer::Kind::Unresolved, 0}; }
  static Answer Throw() { return {Answer::Kind::Throw, 0}; }

  struct Call {
    Text host;
    EchoSettings settings;
  };

  // Replaces the script of `host`.
  void Script(TextView host, std::vector<Answer> answers);
  void Script(TextView host, Answer answer) { Script(host, std::vector<Answer>{answer}); }
  // How a host without a script answers (by default it loses every request).
  void ScriptUnscripted(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    unscripted_ = answer;
  }

  EchoResult Echo(TextView host, const EchoSettings& settings) override;

  std::vector<Call> Calls() const;
  std::size_t CallCount() const;
  std::size_t CallCount(TextView host) const;

 private:
  struct HostScript {
    std::vector<Answer> answers;
    std::size_t played = 0;
  };

  mutable std::mutex mutex_;
  std::map<Text, HostScript, std::less<>> scripts_;
  std::optional<Answer> unscripted_;
  std::vector<Call> calls_;
};

}  // namespace dezor::sim
