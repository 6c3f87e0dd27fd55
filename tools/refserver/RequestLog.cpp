/*
 * Stamps each request record with a number and a time, keeps it in memory and, when a file was
 * opened, appends it there as one JSON line. Adding, reading and clearing take the same mutex, so
 * numbers, stored order and file order agree. The file and Text() both go through ToJsonLine and
 * so carry the same form.
 */
#include "refserver/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace dezor::refserver {

namespace {

// Bytes from 0x80 up are copied unchanged, so UTF-8 text stays UTF-8. The cast to unsigned char
// keeps them out of the control-character branch where char is signed.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out.push_back(c);
        }
    }
  }
  out += "\"";
  return out;
}

// Pairs in an array, not an object, keep the order and repeated names: a=1&a=2 becomes
// [["a","1"],["a","2"]].
std::string JsonFields(const FormFieldList& fields) {
  std::string out = "[";
  for (const FormField& field : fields) {
    if (out.size() > 1) out += ",";
    out += "[" + JsonString(field.name) + "," + JsonString(field.value) + "]";
  }
  return out + "]";
}

std::string LocalTimeNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Taken from the same instant as the seconds, so the two parts cannot disagree around a full
  // second.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  return text;
}

}  // namespace

std::string ToJsonLine(const RequestRecord& r) {
  return "{\"seq\":" + std::to_string(r.seq) + ",\"time\":" + JsonString(r.time) +
         ",\"listener\":" + JsonString(r.listener) + ",\"remote\":" + JsonString(r.remote) +
         ",\"method\":" + JsonString(r.method) + ",\"path\":" + JsonString(r.path) +
         ",\"query\":" + JsonString(r.query) + ",\"queryFields\":" + JsonFields(r.queryFields) +
         ",\"form\":" + JsonFields(r.form) + ",\"userAgent\":" + JsonString(r.userAgent) +
         ",\"accept\":" + JsonString(r.accept) + ",\"contentType\":" + JsonString(r.contentType) +
         ",\"status\":" + std::to_string(r.status) + ",\"fault\":" + JsonString(r.fault) +
         ",\"note\":" + JsonString(r.note) + ",\"answer\":" + JsonString(r.answer) + "}";
}

RequestLog::RequestLog(const std::filesystem::path& file) {
  if (file.empty()) return;
  // Appending keeps the lines of earlier runs, and binary mode keeps each line end a single LF.
  file_.open(file, std::ios::app | std::ios::binary);
  if (!file_) throw std::runtime_error("cannot open the request log " + file.string());
}

void RequestLog::Add(RequestRecord record) {
  std::lock_guard lock(mutex_);
  record.seq = nextSeq_++;
  record.time = LocalTimeNow();
  if (file_.is_open()) {
    file_ << ToJsonLine(record) << '\n';
    // Flushed per record so that the file can be followed while the server runs.
    file_.flush();
  }
  records_.push_back(std::move(record));
}

std::vector<RequestRecord> RequestLog::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::string RequestLog::Text() const {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const RequestRecord& record : records_) text += ToJsonLine(record) + "\n";
  return text;
}

// Only the memory is emptied. The file keeps its lines and nextSeq_ runs on: after records 1 to 3
// and a Clear, the next one is 4.
void RequestLog::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace dezor::refserver
