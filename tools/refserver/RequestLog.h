#pragma once
// The record of every request the server received, so that tests and people
// can see exactly what the client sent: method, path, query, form fields in
// order, user agent, and what the server did with it. Kept in memory (GET
// /_admin/requests) and, when a file is given, appended to it, one JSON object
// per line.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "refserver/FormFields.h"

namespace dezor::refserver {

struct RequestRecord {
  std::uint64_t seq = 0;  // 1, 2, ... in arrival order
  std::string time;       // local time, "2024-05-01 12:34:56.789"
  std::string listener;   // "primary", "fallback" or "control"
  std::string remote;     // the peer's address
  std::string method;
  std::string path;   // request path without the query
  std::string query;  // raw query string, as sent
  FormFieldList queryFields;
  FormFieldList form;  // decoded body fields of a POST, in order
  std::string userAgent;
  std::string accept;
  std::string contentType;
  int status = 0;      // status answered; 0 for a dropped connection
  std::string fault;   // the injected fault, empty when none
  std::string note;    // why the server answered as it did, when not obvious
  std::string answer;  // the start of the answer body (UTF-8)
};

// One record as a JSON object on one line.
std::string ToJsonLine(const RequestRecord& record);

class RequestLog {
 public:
  // `file` empty: memory only. Throws std::runtime_error when it cannot be opened.
  explicit RequestLog(const std::filesystem::path& file = {});

  // Gives the record its sequence number and time and stores it.
  void Add(RequestRecord record);
  std::vector<RequestRecord> Records() const;
  // Every record as JSON lines.
  std::string Text() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<RequestRecord> records_;
  std::uint64_t nextSeq_ = 1;
  std::ofstream file_;
};

}  // namespace dezor::refserver
