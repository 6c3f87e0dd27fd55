/*
 * Turns fault descriptions into rules and hands them out to requests. A flag string is first cut
 * into key/value pairs by SplitFaultRule; ParseFaultRule checks the pairs and builds a rule, which
 * is then added to the table. Take looks up a rule for a request and uses up one of its counts.
 * The table's methods lock the same mutex and return copies, so a caller never holds a reference
 * into the shared list.
 */
#include "refserver/Faults.h"

#include <charconv>

#include "refserver/IniFile.h"

namespace dezor::refserver {

namespace {

// Used in both directions: ParseFaultRule looks up the kind by name and FaultKindName the name by
// kind. A new kind needs an entry here, or it cannot be parsed and is described as "?".
constexpr std::pair<const char*, FaultKind> kKinds[] = {
    {"delay", FaultKind::Delay},         {"empty", FaultKind::Empty},
    {"http500", FaultKind::Http500},     {"drop", FaultKind::Drop},
    {"oversized", FaultKind::Oversized}, {"body", FaultKind::Body},
};

template <typename Number>
bool ParseNumber(std::string_view text, Number& out) {
  // from_chars stops at the first character that does not fit, so the end pointer is compared as
  // well: "25" passes, "25ms" fails. Empty text, a leading blank or "+", and a value too large for
  // the type fail too.
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out);
  return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

}  // namespace

const char* FaultKindName(FaultKind kind) {
  for (const auto& [name, value] : kKinds) {
    if (value == kind) return name;
  }
  return "?";
}

// Paths are compared exactly and with case; "*" is special only as the whole path, not as a
// wildcard inside one.
bool FaultRule::Matches(std::string_view requestPath, std::string_view requestListener) const {
  return (path == "*" || path == requestPath) && (listener.empty() || listener == requestListener);
}

std::string FaultRule::Describe() const {
  std::string description = std::string("path=") + path + " kind=" + FaultKindName(kind);
  if (!listener.empty()) description += " listener=" + listener;
  if (kind == FaultKind::Delay) description += " ms=" + std::to_string(delayMs);
  if (kind == FaultKind::Oversized) description += " bytes=" + std::to_string(bytes);
  if (kind == FaultKind::Body) description += " text=" + text;
  // A negative count means unlimited and is left out of the description.
  if (times >= 0) description += " times=" + std::to_string(times);
  return description;
}

std::optional<FaultRule> ParseFaultRule(
    const std::vector<std::pair<std::string, std::string>>& pairs, std::string& error) {
  FaultRule rule;
  bool hasKind = false;
  // Pairs are applied in order, so a repeated key overrides its earlier value. The first bad pair
  // ends parsing with no rule returned.
  for (const auto& [key, value] : pairs) {
    if (key == "path") {
      if (value.empty() || (value != "*" && value.front() != '/')) {
        error = "path must start with \"/\" or be \"*\"";
        return std::nullopt;
      }
      rule.path = value;
    } else if (key == "kind") {
      // Cleared for each "kind" pair, so that an unknown name is rejected even after an earlier
      // valid one.
      hasKind = false;
      for (const auto& [name, kind] : kKinds) {
        if (value == name) {
          rule.kind = kind;
          hasKind = true;
        }
      }
      if (!hasKind) {
        error = "kind must be delay, empty, http500, drop, oversized or body";
        return std::nullopt;
      }
    } else if (key == "ms") {
      if (!ParseNumber(value, rule.delayMs) || rule.delayMs < 0) {
        error = "ms must be a whole number of milliseconds";
        return std::nullopt;
      }
    } else if (key == "bytes") {
      // The field is unsigned, so a minus sign already fails in ParseNumber and no range check is
      // needed.
      if (!ParseNumber(value, rule.bytes)) {
        error = "bytes must be a whole number";
        return std::nullopt;
      }
    } else if (key == "times") {
      // Zero is refused because Take counts down only positive values; a rule with 0 would apply
      // without limit, as -1 does.
      if (!ParseNumber(value, rule.times) || rule.times < 1) {
        error = "times must be a positive whole number";
        return std::nullopt;
      }
    } else if (key == "listener") {
      // An empty value is accepted and leaves the rule open to all listeners.
      if (value != "primary" && value != "fallback" && value != "control" && !value.empty()) {
        error = "listener must be primary, fallback or control";
        return std::nullopt;
      }
      rule.listener = value;
    } else if (key == "text") {
      rule.text = value;
    } else {
      error = "unknown fault parameter \"" + key + "\"";
      return std::nullopt;
    }
  }
  if (!hasKind) {
    error = "a fault needs kind=delay|empty|http500|drop|oversized|body";
    return std::nullopt;
  }
  return rule;
}

std::vector<std::pair<std::string, std::string>> SplitFaultRule(std::string_view rule) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t start = 0;
  // The step past the comma makes start equal to size + 1 after the last piece, which ends the
  // loop.
  while (start <= rule.size()) {
    std::size_t comma = rule.find(',', start);
    if (comma == std::string_view::npos) comma = rule.size();
    const std::string_view piece = rule.substr(start, comma - start);
    if (!piece.empty()) {
      const std::size_t equals = piece.find('=');
      // Only the first "=" separates, so "text=a=b" gives the value "a=b". A piece without "="
      // becomes a key with an empty value. Commas always separate, so a value given this way
      // cannot contain one.
      pairs.emplace_back(Trim(piece.substr(0, equals)),
                         equals == std::string_view::npos ? "" : Trim(piece.substr(equals + 1)));
    }
    start = comma + 1;
  }
  return pairs;
}

void FaultTable::Add(FaultRule rule) {
  std::lock_guard lock(mutex_);
  rules_.push_back(std::move(rule));
}

void FaultTable::Clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
}

std::optional<FaultRule> FaultTable::Take(std::string_view path, std::string_view listener) {
  std::lock_guard lock(mutex_);
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (!it->Matches(path, listener)) continue;
    // Copied before the count changes, because the erase below would invalidate the iterator. The
    // copy therefore shows the count before this use: a rule with times=1 is returned with 1 and
    // is gone from the table.
    FaultRule taken = *it;
    if (it->times > 0 && --it->times == 0) rules_.erase(it);
    return taken;
  }
  return std::nullopt;
}

std::vector<FaultRule> FaultTable::Rules() const {
  std::lock_guard lock(mutex_);
  return rules_;
}

}  // namespace dezor::refserver
