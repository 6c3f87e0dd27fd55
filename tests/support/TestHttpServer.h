#pragma once
// A small HTTP/1.1 server for tests: it listens on 127.0.0.1 at an ephemeral
// port, serves each connection on its own thread and closes the connection
// after one response. Each path has a scripted behaviour (a body and status, a
// delay, a dropped connection, a redirect, an oversized body); unknown paths
// answer 404. Every request is recorded once it has been read whole, before any
// delay, so a test can see requests that the client gave up on.
//
// Builds on POSIX sockets and on Winsock; under Wine it runs inside the test
// process next to the code under test.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dezor::test {

struct RecordedRequest {
  std::string method;
  std::string path;   // request target before "?"
  std::string query;  // after "?", empty when none
  std::vector<std::pair<std::string, std::string>> headers;  // in the order sent
  std::string body;

  // The first header of that name (compared case-insensitively); empty when absent.
  std::string Header(std::string_view name) const;
};

struct Route {
  int status = 200;
  std::string body;                    // bytes sent as they are
  std::string contentType = "text/plain";
  std::uint32_t delayMs = 0;           // wait before answering
  std::uint32_t bodyDelayMs = 0;       // wait between the head and the body
  bool drop = false;                   // close the connection without answering
  std::string location;                // sent as Location when not empty
  std::size_t generatedBodyBytes = 0;  // when not 0: a body of this many bytes instead
  bool closeDelimited = false;         // no Content-Length; the close ends the body

  static Route Bytes(std::string body, int status = 200);
  static Route Delayed(std::uint32_t delayMs, std::string body);
  static Route Dropped();
  static Route Redirect(std::string location, int status = 302);
  static Route Generated(std::size_t bytes, bool closeDelimited = false);
};

class TestHttpServer {
 public:
  TestHttpServer();  // listening when constructed; throws std::runtime_error otherwise
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // Ends delays, closes the listening socket and joins every thread. Idempotent.
  void Stop();

  // `path` is matched against the request target before "?".
  void On(std::string path, Route route);

  std::uint16_t Port() const;
  std::string Address() const;                       // "127.0.0.1:port"
  std::string Url(std::string_view pathAndQuery) const;  // "http://127.0.0.1:port" + it

  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> RequestsTo(std::string_view path) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A loopback port with nothing listening on it (bound once, then released).
std::uint16_t ClosedLoopbackPort();

}  // namespace dezor::test
