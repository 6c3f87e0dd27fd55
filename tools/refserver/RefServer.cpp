/*
 * Runs three HTTP listeners, primary, fallback and control, that share one service, one fault list
 * and one request log. Start binds every port, tells the service what to announce and only then
 * starts the threads. Each request goes through Serve, which sends admin paths aside, applies a
 * matching fault or asks the service, records the outcome and answers in GBK. Stop wakes delayed
 * requests and joins the threads; the destructor calls it too.
 */
#include "refserver/RefServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <exception>
#include <stdexcept>
#include <thread>

#include "refserver/ConnectionDrop.h"
#include "refserver/Gbk.h"

namespace dezor::refserver {

namespace {

constexpr std::size_t kAnswerExcerptBytes = 200;
// The library refuses larger request bodies by itself, before a handler sees them.
constexpr std::size_t kMaxRequestBodyBytes = 1024 * 1024;
// Counted per listener, so up to 36 requests run at once. A delayed request holds its worker for
// the whole wait.
constexpr std::size_t kWorkerThreads = 12;
constexpr std::size_t kOversizedChunk = 64 * 1024;

// The start of a UTF-8 text, cut at a character boundary.
std::string Excerpt(const std::string& text) {
  if (text.size() <= kAnswerExcerptBytes) return text;
  // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a lead byte. If a
  // three-byte character fills bytes 199 to 201, the cut moves from 200 to 199 and the character
  // is left out whole.
  std::size_t cut = kAnswerExcerptBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

bool IsLoopback(const std::string& address) {
  // The last form is an IPv4 loopback peer as an IPv6 socket reports it.
  return address.rfind("127.", 0) == 0 || address == "::1" || address.rfind("::ffff:127.", 0) == 0;
}

// Taken from the raw target, so ParseUrlEncoded and the log get the bytes as the client sent them,
// without the library's own decoding.
std::string QueryOf(const httplib::Request& request) {
  const std::size_t mark = request.target.find('?');
  return mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
}

// The body is converted to GBK whatever the content type says, so callers pass UTF-8 and name the
// charset themselves.
void SetText(httplib::Response& response, int status, const std::string& utf8,
             const std::string& contentType) {
  response.status = status;
  response.set_content(Utf8ToGbk(utf8), contentType.c_str());
}

}  // namespace

// Kept behind a pointer because the thread holds the address of the server; the object must stay
// in place until that thread is joined.
struct RefServer::Listener {
  std::string name;
  int port = 0;
  httplib::Server server;
  std::thread thread;
};

// Command-line settings and faults are applied before any port is bound, and a refused setting
// throws with the service's message.
RefServer::RefServer(RefServerOptions options)
    : options_(std::move(options)),
      service_(DemoData::Load(options_.dataDir), options_.profile, options_.checkListToken,
               options_.writeBack),
      log_(options_.requestLogFile) {
  for (const auto& [key, value] : options_.settings) {
    std::string error;
    if (!service_.Set(key, value, error)) throw std::runtime_error(error);
  }
  for (const FaultRule& rule : options_.faults) faults_.Add(rule);
  announceHost_ = options_.announceHost;
  if (announceHost_.empty()) {
    // A wildcard address can be listened on but is no address for a client to dial, so loopback is
    // announced instead.
    announceHost_ = options_.bindAddress == "0.0.0.0" || options_.bindAddress == "::"
                        ? "127.0.0.1"
                        : options_.bindAddress;
  }
}

// A thread still joinable at destruction would end the process, so the stop must happen here if
// nobody called it before.
RefServer::~RefServer() { Stop(); }

void RefServer::Start() {
  // A client that gives up while the server still writes must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Ports looks listeners up by these names, so a change here needs the same change there. The log
  // and the fault rules see them as well.
  const std::pair<const char*, int> wanted[] = {{"primary", options_.primaryPort},
                                                {"fallback", options_.fallbackPort},
                                                {"control", options_.controlPort}};
  for (const auto& [name, port] : wanted) {
    auto listener = std::make_unique<Listener>();
    listener->name = name;
    httplib::Server& server = listener->server;
    // The library takes ownership of the pool and deletes it when the accept loop ends.
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    server.set_payload_max_length(kMaxRequestBodyBytes);
    // One request per connection, so an idle client cannot keep a worker busy between requests.
    server.set_keep_alive_max_count(1);
    // Address reuse for quick restarts, but not port sharing (the library's
    // default), so a second server on a taken port fails instead of sharing it.
    server.set_socket_options([](socket_t socket) {
      int yes = 1;
      setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // A copy for the handler, which outlives this turn of the loop.
    const std::string listenerName = name;
    const auto handler = [this, listenerName](const httplib::Request& request,
                                              httplib::Response& response) {
      Serve(listenerName, request, response);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    if (port == 0) {
      // Port 0 yields the number the system picked. Both branches give a value below 1 on failure,
      // so one test covers them.
      listener->port = server.bind_to_any_port(options_.bindAddress);
    } else {
      listener->port = server.bind_to_port(options_.bindAddress, port) ? port : -1;
    }
    if (listener->port <= 0) {
      throw std::runtime_error("cannot listen on " + options_.bindAddress + ":" +
                               std::to_string(port) + " (" + name + " port)");
    }
    listeners_.push_back(std::move(listener));
  }
  const BoundPorts ports = Ports();
  // Must come after the last bind, when chosen ports are known, and before the first thread, so
  // that no discovery request is answered without them.
  service_.Announce({announceHost_, ports.primary, ports.control});
  for (auto& listener : listeners_) {
    listener->thread = std::thread([server = &listener->server] { server->listen_after_bind(); });
  }
  // The library ignores a stop that comes before its accept loop runs, so Start
  // returns only once every loop runs and a Stop right after it cannot be lost.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (auto& listener : listeners_) {
    // The ten seconds are shared by all listeners. When they run out, Start returns without an
    // error.
    while (!listener->server.is_running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

// May be called again: the list is empty after the first call, so the destructor finds nothing
// left to do after main's own call.
void RefServer::Stop() {
  {
    // Set under the mutex, or a waiter that has just tested the flag but not yet gone to sleep
    // would miss the wake-up.
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopChanged_.notify_all();
  // Every listener is told to stop before the first join, so they wind down side by side rather
  // than one after another.
  for (auto& listener : listeners_) listener->server.stop();
  for (auto& listener : listeners_) {
    if (listener->thread.joinable()) listener->thread.join();
  }
  listeners_.clear();
}

// Listeners not bound yet, or already cleared by Stop, leave the defaults of BoundPorts in place.
BoundPorts RefServer::Ports() const {
  BoundPorts ports;
  for (const auto& listener : listeners_) {
    if (listener->name == "primary") ports.primary = listener->port;
    if (listener->name == "fallback") ports.fallback = listener->port;
    if (listener->name == "control") ports.control = listener->port;
  }
  return ports;
}

std::string RefServer::ControlAddress() const {
  return announceHost_ + ":" + std::to_string(Ports().control);
}

void RefServer::Reset() {
  faults_.Clear();
  for (const FaultRule& rule : options_.faults) faults_.Add(rule);
  log_.Clear();
  service_.Reset();
  // Applied after the service reset, so they land on the fresh state. The constructor accepted the
  // same pairs, so the error text is not looked at.
  for (const auto& [key, value] : options_.settings) {
    std::string error;
    service_.Set(key, value, error);
  }
}

void RefServer::WaitUnlessStopping(int milliseconds) {
  std::unique_lock lock(stopMutex_);
  // The predicate keeps a stray wake-up from ending the wait early and returns at once if the
  // server is already stopping.
  stopChanged_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                        [this] { return stopping_; });
}

void RefServer::Serve(const std::string& listener, const httplib::Request& request,
                      httplib::Response& response) {
  // Tested before faults and log, so a rule for every path cannot block the endpoint that removes
  // it, and reading the log does not add to it.
  if (request.path.rfind("/_admin/", 0) == 0) {
    ServeAdmin(request, response);
    return;
  }
  ServiceRequest serviceRequest;
  serviceRequest.listener = listener;
  serviceRequest.method = request.method;
  serviceRequest.path = request.path;
  serviceRequest.remoteAddress = request.remote_addr;
  const std::string query = QueryOf(request);
  serviceRequest.query = ParseUrlEncoded(query);
  if (request.method == "POST") serviceRequest.form = ParseUrlEncoded(request.body);

  RequestRecord record;
  record.listener = listener;
  record.remote = request.remote_addr;
  record.method = request.method;
  record.path = request.path;
  record.query = BytesToUtf8(query);
  record.queryFields = serviceRequest.query;
  record.form = serviceRequest.form;
  record.userAgent = request.get_header_value("User-Agent");
  record.accept = request.get_header_value("Accept");
  record.contentType = request.get_header_value("Content-Type");

  // Asked once per request. A delay goes on to the normal answer below, while each other kind
  // replaces the answer and the service never sees the request.
  const std::optional<FaultRule> fault = faults_.Take(request.path, listener);
  if (fault) record.fault = fault->Describe();
  if (fault && fault->kind != FaultKind::Delay) {
    int dropSocket = -1;
    switch (fault->kind) {
      case FaultKind::Empty:
        record.status = 200;
        SetText(response, 200, "", "text/plain; charset=GBK");
        break;
      case FaultKind::Http500:
        record.status = 500;
        SetText(response, 500, "Internal Server Error", "text/plain");
        break;
      case FaultKind::Body:
        record.status = 200;
        record.answer = Excerpt(fault->text);
        SetText(response, 200, fault->text, "text/plain; charset=GBK");
        break;
      case FaultKind::Oversized:
        record.status = 200;
        record.note = std::to_string(fault->bytes) + " bytes";
        response.status = 200;
        // The library calls this again with the length still to send until all is out. 100000
        // bytes go as 65536 and then 34464, so the big body is never held in memory.
        response.set_content_provider(fault->bytes, "text/plain",
                                      [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                        static const std::string chunk(kOversizedChunk, 'x');
                                        return sink.write(chunk.data(),
                                                          std::min(length, chunk.size()));
                                      });
        break;
      case FaultKind::Drop:
      // Only completes the switch; the test above keeps delays out.
      case FaultKind::Delay:
        // Zero marks a request that got no complete HTTP answer.
        record.status = 0;
        dropSocket =
            FindConnectionSocket(request.local_port, request.remote_addr, request.remote_port);
        if (dropSocket < 0) {
          // Not found: break the answer off after its headers instead.
          record.note = "socket not found; answer cut after the headers";
          // One byte is promised and the provider fails, so the client sees a body that breaks
          // off.
          response.set_content_provider(
              1, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        }
        break;
    }
    // Recorded before the client can see the outcome, so a test that reads the
    // log right after its request finds the record.
    log_.Add(std::move(record));
    if (dropSocket >= 0) ShutDownConnection(dropSocket);
    return;
  }

  ServiceReply reply;
  try {
    reply = service_.Handle(serviceRequest);
  } catch (const std::exception& error) {
    // The client gets a fixed text; the exception's message goes only into the log.
    reply.status = 500;
    reply.body = "internal error";
    reply.note = error.what();
  }
  record.status = reply.status;
  record.note = reply.note;
  // Taken before the conversion to GBK, so the log keeps UTF-8.
  record.answer = Excerpt(reply.body);
  log_.Add(std::move(record));
  // Only a delay can get here with a fault set. The service has already acted and the record is
  // written, so the log shows the request while its client still waits.
  if (fault) WaitUnlessStopping(fault->delayMs);
  SetText(response, reply.status, reply.body, reply.contentType);
}

// Answers go out as UTF-8 and bypass SetText, unlike those of the service.
void RefServer::ServeAdmin(const httplib::Request& request, httplib::Response& response) {
  const auto answer = [&response](int status, const std::string& text) {
    response.status = status;
    response.set_content(text, "text/plain; charset=utf-8");
  };
  if (!IsLoopback(request.remote_addr)) {
    answer(403, "admin endpoints answer loopback peers only\n");
    return;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  // Fields of the query come first and those of a POST body after them, so a request may use
  // either or both.
  for (const FormField& field : ParseUrlEncoded(QueryOf(request))) {
    pairs.emplace_back(field.name, field.value);
  }
  if (request.method == "POST") {
    for (const FormField& field : ParseUrlEncoded(request.body)) {
      pairs.emplace_back(field.name, field.value);
    }
  }
  const std::string& path = request.path;
  const bool post = request.method == "POST";
  if (path == "/_admin/requests" && !post) {
    response.status = 200;
    response.set_content(log_.Text(), "application/x-ndjson; charset=utf-8");
  } else if (path == "/_admin/faults" && !post) {
    std::string text;
    for (const FaultRule& rule : faults_.Rules()) text += rule.Describe() + "\n";
    answer(200, text);
  } else if (path == "/_admin/fault" && post) {
    std::string error;
    const std::optional<FaultRule> rule = ParseFaultRule(pairs, error);
    if (!rule) {
      answer(400, error + "\n");
      return;
    }
    faults_.Add(*rule);
    answer(200, "ok " + rule->Describe() + "\n");
  } else if (path == "/_admin/set" && post) {
    // Pairs take effect one by one. A refused pair ends the request with 400, and those before it
    // stay in force.
    for (const auto& [key, value] : pairs) {
      std::string error;
      if (!service_.Set(key, value, error)) {
        answer(400, error + "\n");
        return;
      }
    }
    answer(200, "ok\n");
  } else if (path == "/_admin/reset" && post) {
    Reset();
    answer(200, "ok\n");
  } else {
    // Also reached by a known path with the wrong method, such as GET on the reset path.
    answer(404,
           "admin endpoints: GET /_admin/requests, GET /_admin/faults, POST /_admin/fault, "
           "POST /_admin/set, POST /_admin/reset\n");
  }
}

}  // namespace dezor::refserver
