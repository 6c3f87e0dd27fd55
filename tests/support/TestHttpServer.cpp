/*
 * Runs a scripted HTTP server on blocking sockets inside the test process. The constructor binds a
 * loopback port and starts the acceptor thread, which gives each connection a worker thread; the
 * worker reads one request, records it, copies the route for its path and sends the answer.
 * Routes, recorded requests and the worker list share one mutex, while the stopping flag is atomic
 * so that the polling loops can read it without the lock. Waits for incoming data go in short
 * steps, so Stop() can raise the flag, wake the delays and join the acceptor, then the workers.
 */
#include "support/TestHttpServer.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cctype>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace dezor::test {

namespace {

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
constexpr int kSendFlags = 0;
constexpr int kShutdownSend = SD_SEND;
void CloseSocket(Socket s) { closesocket(s); }

// Winsock must be started in each user of it; the calls nest.
struct SocketLibrary {
  SocketLibrary() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
  }
  ~SocketLibrary() { WSACleanup(); }
};
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
constexpr int kSendFlags = MSG_NOSIGNAL;  // a client that went away must not raise SIGPIPE
constexpr int kShutdownSend = SHUT_WR;
void CloseSocket(Socket s) { close(s); }
struct SocketLibrary {};
#endif

constexpr auto kPollStep = std::chrono::milliseconds(50);
constexpr auto kRequestReadLimit = std::chrono::seconds(10);
constexpr std::size_t kMaxRequestBytes = 32u * 1024u * 1024u;

// Waits up to 50 ms for `s` to become readable.
bool Readable(Socket s) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval wait{};
  // 50 ms becomes 50000 here; tv_usec has to stay below one million, so a step of a second or more
  // would need tv_sec too.
  wait.tv_usec = std::chrono::microseconds(kPollStep).count();
  // A timeout (0) and an error (negative) both give false, so a caller that loops on this must
  // check its own stop flag or deadline.
  return select(static_cast<int>(s) + 1, &set, nullptr, nullptr, &wait) > 0;
}

bool SendAll(Socket s, const char* data, std::size_t size) {
  while (size > 0) {
    // The cap keeps the length within int. send may also take fewer bytes than offered, so the
    // loop advances by what it accepted.
    const int chunk = static_cast<int>(std::min<std::size_t>(size, 64 * 1024));
    const auto sent = send(s, data, chunk, kSendFlags);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Sends fail instead of blocking for ever when a client stops reading.
void LimitSendTime(Socket s) {
#ifdef _WIN32
  // Winsock takes this limit as a DWORD of milliseconds, POSIX as a timeval; both branches set
  // five seconds.
  const DWORD ms = 5000;
  setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
#else
  timeval limit{};
  limit.tv_sec = 5;
  setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
#endif
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char above 127 can be; hence
           // the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Parses the request line and headers of `head` (without the blank line).
bool ParseHead(std::string_view head, RecordedRequest& request) {
  // A head without headers has no line break left, so lineEnd is npos: the request line is then
  // the whole head and the header loop does not run.
  std::size_t lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  const std::size_t space1 = line.find(' ');
  const std::size_t space2 = line.find(' ', space1 + 1);
  if (space1 == std::string_view::npos || space2 == std::string_view::npos) return false;
  request.method = std::string(line.substr(0, space1));
  const std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
  const std::size_t question = target.find('?');
  // For "GET /a?x=1 HTTP/1.1" the target is "/a?x=1" and question is 2, giving path "/a" and query
  // "x=1". Without a "?" the npos count takes the whole target.
  request.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
  while (lineEnd != std::string_view::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    // On the last header lineEnd is npos; the huge count that results is cut by substr to what is
    // left.
    const std::string_view header = head.substr(start, lineEnd - start);
    const std::size_t colon = header.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = header.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
      value.remove_prefix(1);
    }
    request.headers.emplace_back(std::string(header.substr(0, colon)), std::string(value));
  }
  return true;
}

}  // namespace

std::string RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) return value;
  }
  return std::string();
}

Route Route::Bytes(std::string body, int status) {
  Route route;
  route.status = status;
  route.body = std::move(body);
  return route;
}

Route Route::Delayed(std::uint32_t delayMs, std::string body) {
  Route route = Bytes(std::move(body));
  route.delayMs = delayMs;
  return route;
}

Route Route::Dropped() {
  Route route;
  route.drop = true;
  return route;
}

Route Route::Redirect(std::string location, int status) {
  Route route;
  route.status = status;
  route.location = std::move(location);
  return route;
}

Route Route::Generated(std::size_t bytes, bool closeDelimited) {
  Route route;
  route.generatedBodyBytes = bytes;
  route.closeDelimited = closeDelimited;
  return route;
}

struct TestHttpServer::State {
  // Declared first, so that Winsock is started before a socket is made and released after the
  // other members are gone.
  [[maybe_unused]] SocketLibrary library;
  Socket listener = kNoSocket;
  std::uint16_t port = 0;
  std::atomic<bool> stopping{false};
  // Read and written by Stop() alone and without the lock, so Stop() must not run on two threads
  // at once.
  bool stopped = false;

  mutable std::mutex mutex;  // guards the members below
  std::condition_variable stopSignal;
  std::map<std::string, Route, std::less<>> routes;
  std::vector<RecordedRequest> requests;
  std::vector<std::thread> workers;

  std::thread acceptor;

  // True when Stop() interrupted the wait.
  bool WaitUnlessStopping(std::uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate's value is returned: false after the full delay, true as soon as stopping is
    // set, even if that was before the wait. The mutex is released while sleeping, so other
    // workers go on.
    return stopSignal.wait_for(lock, std::chrono::milliseconds(ms),
                               [this] { return stopping.load(); });
  }

  void AcceptLoop() {
    while (!stopping) {
      // accept could block without end and keep Stop() from joining this thread, so it is called
      // once a connection is waiting.
      if (!Readable(listener)) continue;
      const Socket connection = accept(listener, nullptr, nullptr);
      if (connection == kNoSocket) continue;
      std::lock_guard<std::mutex> lock(mutex);
      // The worker owns the connection: Serve may return at any point and the socket is still
      // closed once, here. Finished threads stay in the list until Stop() joins them.
      workers.emplace_back([this, connection] {
        Serve(connection);
        CloseSocket(connection);
      });
    }
  }

  // Reads one whole request; false when the client went away or the server stops.
  bool ReadRequest(Socket connection, RecordedRequest& request) {
    // Set once for head and body together, so a client that trickles bytes does not extend it.
    const auto deadline = std::chrono::steady_clock::now() + kRequestReadLimit;
    std::string data;
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;  // bytes of head plus body, known once the head is read
    char buffer[16 * 1024];
    while (true) {
      if (headEnd != std::string::npos && data.size() >= wanted) break;
      if (stopping || std::chrono::steady_clock::now() > deadline) return false;
      if (!Readable(connection)) continue;
      const auto received = recv(connection, buffer, static_cast<int>(sizeof buffer), 0);
      if (received <= 0) return false;
      data.append(buffer, static_cast<std::size_t>(received));
      if (data.size() > kMaxRequestBytes) return false;
      if (headEnd == std::string::npos) {
        // Searches all data so far, because the blank line may be split between two reads.
        headEnd = data.find("\r\n\r\n");
        if (headEnd == std::string::npos) continue;
        if (!ParseHead(std::string_view(data).substr(0, headEnd), request)) return false;
        std::size_t bodyBytes = 0;
        const std::string length = request.Header("Content-Length");
        const char* end = length.data() + length.size();
        if (!length.empty() && std::from_chars(length.data(), end, bodyBytes).ec != std::errc()) {
          return false;
        }
        // Checked before the sum below, so that a huge Content-Length cannot overflow it.
        if (bodyBytes > kMaxRequestBytes) return false;
        // With the blank line found at 40 and a Content-Length of 5, wanted is 40 + 4 + 5 = 49
        // bytes. Without the header it is 44 and the body is empty.
        wanted = headEnd + 4 + bodyBytes;
      }
    }
    request.body = data.substr(headEnd + 4, wanted - headEnd - 4);
    return true;
  }

  void Serve(Socket connection) {
    LimitSendTime(connection);
    RecordedRequest request;
    if (!ReadRequest(connection, request)) return;
    Route route = Route::Bytes("not found", 404);
    {
      // Recording and lookup share one lock. The route is copied, so the delays and sends below
      // run without the lock and a later On() does not change this answer.
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(request);
      const auto found = routes.find(request.path);
      if (found != routes.end()) route = found->second;
    }
    if (route.delayMs > 0 && WaitUnlessStopping(route.delayMs)) return;
    if (route.drop) return;

    // A generated size above 0 takes precedence over route.body; Route::Generated(0) therefore
    // sends an empty body.
    const bool generated = route.generatedBodyBytes > 0;
    const std::size_t bodySize = generated ? route.generatedBodyBytes : route.body.size();
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " +
                       ReasonPhrase(route.status) + "\r\n";
    head += "Content-Type: " + route.contentType + "\r\n";
    if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
    if (!route.closeDelimited) head += "Content-Length: " + std::to_string(bodySize) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!SendAll(connection, head.data(), head.size())) return;
    if (route.bodyDelayMs > 0 && WaitUnlessStopping(route.bodyDelayMs)) return;
    if (generated) {
      std::string chunk(64 * 1024, '\0');
      // The alphabet restarts with each 64 KiB chunk: 65536 is 2520 * 26 + 16, so a full chunk
      // ends in "p" and the next begins with "a".
      for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>('a' + i % 26);
      std::size_t left = bodySize;
      while (left > 0 && !stopping) {
        const std::size_t n = std::min(left, chunk.size());
        if (!SendAll(connection, chunk.data(), n)) return;
        left -= n;
      }
    } else if (!SendAll(connection, route.body.data(), route.body.size())) {
      return;
    }
    // Half-close, then let the client read to the end before the socket goes.
    shutdown(connection, kShutdownSend);
    // Closing a socket with unread input can reset the connection and cost the client the end of
    // the answer. So input is drained until the client closes, for at most 500 ms.
    const auto lingerEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!stopping && std::chrono::steady_clock::now() < lingerEnd) {
      if (!Readable(connection)) continue;
      char drain[4096];
      if (recv(connection, drain, static_cast<int>(sizeof drain), 0) <= 0) break;
    }
  }
};

TestHttpServer::TestHttpServer() : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s.listener == kNoSocket) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then reads which one it was.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(s.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(s.listener, 64) != 0 ||
      getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The destructor does not run when the constructor throws, and State does not close the
    // listener itself.
    CloseSocket(s.listener);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  s.port = ntohs(address.sin_port);
  // Started last, when listener and port are set. The thread refers to the State on the heap,
  // which stays until Stop() has joined it.
  s.acceptor = std::thread([&s] { s.AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() { Stop(); }

void TestHttpServer::Stop() {
  State& s = *state_;
  if (s.stopped) return;
  s.stopped = true;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Set under the mutex although it is atomic: otherwise a worker could test the flag, miss the
    // notify that follows and sleep out its whole delay.
    s.stopping = true;
  }
  s.stopSignal.notify_all();
  // Joined before the listener is closed, which it polls, and before the workers are taken, so
  // that none can be added afterwards.
  s.acceptor.join();
  CloseSocket(s.listener);
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Swapped out so that the joins run without the lock; a worker may still need it to record its
    // request, and joining while holding it would deadlock.
    workers.swap(s.workers);
  }
  for (std::thread& worker : workers) worker.join();
}

void TestHttpServer::On(std::string path, Route route) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // Replaces an earlier route for the same path.
  state_->routes.insert_or_assign(std::move(path), std::move(route));
}

std::uint16_t TestHttpServer::Port() const { return state_->port; }

std::string TestHttpServer::Address() const {
  return "127.0.0.1:" + std::to_string(state_->port);
}

std::string TestHttpServer::Url(std::string_view pathAndQuery) const {
  return "http://" + Address() + std::string(pathAndQuery);
}

std::vector<RecordedRequest> TestHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->requests;
}

std::vector<RecordedRequest> TestHttpServer::RequestsTo(std::string_view path) const {
  std::vector<RecordedRequest> matching;
  // Requests() returns a copy that lives as long as the loop, so moving from it leaves the
  // server's record whole.
  for (RecordedRequest& request : Requests()) {
    if (request.path == path) matching.push_back(std::move(request));
  }
  return matching;
}

std::uint16_t ClosedLoopbackPort() {
  [[maybe_unused]] SocketLibrary library;
  const Socket probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (probe == kNoSocket) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Bound but not listening, just to learn a free port number; the socket is closed before the
  // result is checked, so a failure releases it too.
  const bool ok = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  CloseSocket(probe);
  if (!ok) throw std::runtime_error("cannot bind 127.0.0.1");
  return ntohs(address.sin_port);
}

}  // namespace dezor::test
