#pragma once
// Injected faults: per endpoint path (and optionally per listener) the server
// can answer late, empty, with HTTP 500, with a dropped connection, with an
// oversized body or with a body of the tester's choice. Rules come from the
// --fault flag and from POST /_admin/fault; the first matching rule applies.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dezor::refserver {

enum class FaultKind { Delay, Empty, Http500, Drop, Oversized, Body };

// Just over the 16 MiB that the client accepts.
inline constexpr std::size_t kDefaultOversizedBytes = 17u * 1024u * 1024u;

struct FaultRule {
  std::string path = "*";  // exact request path (variant included); "*": every path
  std::string listener;    // "primary", "fallback" or "control"; empty: all
  FaultKind kind = FaultKind::Delay;
  int delayMs = 0;                             // delay: wait, then answer normally
  std::size_t bytes = kDefaultOversizedBytes;  // oversized: body length
  std::string text;                            // body: the body (UTF-8, sent in GBK)
  int times = -1;                              // how many requests; -1: until reset

  bool Matches(std::string_view requestPath, std::string_view requestListener) const;
  std::string Describe() const;
};

const char* FaultKindName(FaultKind kind);

// A rule from key/value pairs: path, kind (delay, empty, http500, drop,
// oversized, body), ms, bytes, text, times, listener. std::nullopt with `error`
// set when a key or value is not understood or "kind" is missing.
std::optional<FaultRule> ParseFaultRule(
    const std::vector<std::pair<std::string, std::string>>& pairs, std::string& error);

// "path=/x.php,kind=delay,ms=2500" (the --fault flag) as key/value pairs.
std::vector<std::pair<std::string, std::string>> SplitFaultRule(std::string_view rule);

class FaultTable {
 public:
  void Add(FaultRule rule);
  void Clear();
  // The first rule that matches; its use is counted, and a rule whose count
  // runs out is removed.
  std::optional<FaultRule> Take(std::string_view path, std::string_view listener);
  std::vector<FaultRule> Rules() const;

 private:
  mutable std::mutex mutex_;
  std::vector<FaultRule> rules_;
};

}  // namespace dezor::refserver
