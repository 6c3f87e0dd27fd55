#include "unit/ControlServerScript.h"

#include <algorithm>

namespace dezor::test {

using sim::ScriptedHttp;

const char* ServerFaultName(ServerFault fault) {
  switch (fault) {
    case ServerFault::None:
      return "none";
    case ServerFault::Slow:
      return "slow";
    case ServerFault::SlowPastTimeOut:
      return "slow past the time-out";
    case ServerFault::Empty:
      return "empty";
    case ServerFault::Http500:
      return "HTTP 500";
    case ServerFault::Drop:
      return "dropped";
  }
  return "?";
}

namespace {

// "http://host:port/path?query" -> "/path"
std::string PathOf(const std::string& url) {
  const std::size_t hostStart = url.find("://");
  const std::size_t pathStart = url.find('/', hostStart == std::string::npos ? 0 : hostStart + 3);
  if (pathStart == std::string::npos) return "/";
  return url.substr(pathStart, url.find('?', pathStart) - pathStart);
}

}  // namespace

ControlServerScript::ControlServerScript(ScriptedHttp& http, sim::VirtualEventLoop& loop,
                                         WaitRecorder& waits, std::mt19937& random,
                                         unsigned faultOneIn)
    : http_(http), loop_(loop), waits_(waits), random_(random), faultOneIn_(faultOneIn) {
  // Every answer goes through the queue, which comes before any other script.
  http_.onSend = [this](const HttpRequest& request) { Serve(request); };
}

void ControlServerScript::Serve(const HttpRequest& request) {
  const std::string path = PathOf(request.url);
  ServerFault fault = ServerFault::None;
  if (random_() % faultOneIn_ == 0) fault = static_cast<ServerFault>(1 + random_() % (kServerFaultKinds - 1));
  ++faults_[static_cast<std::size_t>(fault)];

  std::uint64_t tookMs = 0;
  HttpResponse response;
  const auto answer = answers_.find(path);
  response = answer != answers_.end() ? ScriptedHttp::Body(answer->second)
                                      : ScriptedHttp::ErrorStatus(404);
  const std::uint32_t timeout = std::max<std::uint32_t>(request.readTimeoutMs, 2);
  switch (fault) {
    case ServerFault::None:
      break;
    case ServerFault::Slow:  // answered within the time-out
      tookMs = 1 + random_() % (timeout - 1);
      break;
    case ServerFault::SlowPastTimeOut:  // the client gives up at its time-out
      tookMs = timeout;
      response = ScriptedHttp::Failure(HttpOutcome::Timeout);
      break;
    case ServerFault::Empty:
      response = ScriptedHttp::Body(Text());
      break;
    case ServerFault::Http500:
      response = ScriptedHttp::ErrorStatus(500);
      break;
    case ServerFault::Drop:
      response = ScriptedHttp::Failure(HttpOutcome::Failed);
      break;
  }
  loop_.Block(tookMs);
  waits_.Held(tookMs);
  PathFigures& figures = byPath_[path];
  ++figures.requests;
  figures.longestMs = std::max(figures.longestMs, tookMs);
  http_.Enqueue(std::move(response));
}

}  // namespace dezor::test
