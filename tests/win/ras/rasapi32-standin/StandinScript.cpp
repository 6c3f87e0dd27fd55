/*
 * Builds a Script from the file the environment names, starting from the defaults and overwriting
 * just the fields whose keys occur. LoadScript cuts each line at its first '=', trims both halves
 * and converts the value according to the key. The fail. lines are collected in a list that
 * FailureOf searches later. Nothing is cached here.
 */
#include "StandinScript.h"

#include <cstdlib>
#include <fstream>

namespace standin {

namespace {

// Text that does not begin with a number gives 0, which for a fail. line means no failure.
DWORD Number(const std::string& text) {
  return static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
}

// Empty items are skipped: "0,1,,14," gives 0, 1, 14, and an empty text gives an empty list.
std::vector<DWORD> NumberList(const std::string& text) {
  std::vector<DWORD> numbers;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!item.empty()) numbers.push_back(Number(item));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return numbers;
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

// The first match wins, so of two fail. lines for one function the earlier counts; for the other
// keys the later line does.
DWORD Script::FailureOf(const char* function) const {
  for (const auto& [name, error] : failures) {
    if (name == function) return error;
  }
  return 0;
}

Script LoadScript() {
  Script script;
  char path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("DEZOR_RAS_STANDIN_SCRIPT", path, MAX_PATH);
  // For a path too long for the buffer the call returns the size it needs, so the second test
  // rejects it.
  if (length == 0 || length >= MAX_PATH) return script;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, equals));
    const std::string value = Trim(line.substr(equals + 1));
    if (key == "connect_after_ms")
      script.connectAfterMs = Number(value);
    else if (key == "progress")
      script.progress = NumberList(value);
    else if (key == "fail_with")
      script.failWith = Number(value);
    else if (key == "drop_after_ms")
      script.dropAfterMs = Number(value);
    else if (key == "hangup_after_ms")
      script.hangupAfterMs = Number(value);
    else if (key == "bytes_per_second")
      script.bytesPerSecond = Number(value);
    else if (key == "client_ip")
      script.clientIp = value;
    else if (key == "server_ip")
      script.serverIp = value;
    else if (key == "notify_after_hangup")
      script.notifyAfterHangup = Number(value) != 0;
    else if (key.rfind("fail.", 0) == 0)
      script.failures.emplace_back(key.substr(5), Number(value));
  }
  return script;
}

}  // namespace standin
