/*
 * Runs tests against a RefServer started inside the test process. SetUp starts one with default
 * options; a test that needs others calls StartServer again, which stops the first server and
 * replaces it. Tests pass a port from Primary, Fallback or Control to Get or Post, and both hand
 * the httplib result to Take, which turns it into an Answer. The ports are known only after a
 * start and can differ after the next one, so ask for them at each request.
 */
#pragma once
// Starts a reference server on free loopback ports for one test and talks to it
// over real HTTP.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "refserver/Gbk.h"
#include "refserver/RefServer.h"

namespace dezor::refserver::test {

struct Answer {
  bool arrived = false;  // a whole response came back
  httplib::Error error = httplib::Error::Success;
  int status = 0;
  std::string bytes;  // the body as sent
  std::string text;   // the body decoded from GBK to UTF-8 ("<not GBK>" when it is not)
};

inline Answer Take(const httplib::Result& result) {
  Answer answer;
  answer.error = result.error();
  // A failed request has no response to read, so the answer keeps status 0 and empty bodies, and
  // only the error tells what happened.
  if (!result) return answer;
  answer.arrived = true;
  answer.status = result->status;
  answer.bytes = result->body;
  answer.text = GbkToUtf8(result->body).value_or("<not GBK>");
  return answer;
}

inline Answer Get(int port, const std::string& target, int readTimeoutMs = 5000) {
  httplib::Client client("127.0.0.1", port);
  // httplib takes seconds and microseconds: 300 ms becomes 0 and 300000, 5000 ms becomes 5 and 0.
  client.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
  return Take(client.Get(target.c_str(), {{"User-Agent", "iisuser_class"}}));
}

inline Answer Post(int port, const std::string& path, const std::string& body,
                   int readTimeoutMs = 5000) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(readTimeoutMs / 1000, (readTimeoutMs % 1000) * 1000);
  return Take(client.Post(
      path.c_str(),
      {{"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}, {"Accept", "text/html, */*"}},
      body, "application/x-www-form-urlencoded"));
}

class RefServerTest : public ::testing::Test {
 protected:
  void SetUp() override { StartServer(RefServerOptions{}); }
  void TearDown() override {
    if (server_) server_->Stop();
  }

  void StartServer(RefServerOptions options) {
    if (server_) server_->Stop();
    if (options.dataDir.empty()) options.dataDir = DEZOR_REFSERVER_TEST_DATA_DIR;
    // Port 0 lets the system choose a free port, which overrides any port a test put in its
    // options and keeps parallel tests from colliding.
    options.primaryPort = 0;
    options.fallbackPort = 0;
    options.controlPort = 0;
    server_ = std::make_unique<RefServer>(std::move(options));
    server_->Start();
  }

  RefServer& Server() { return *server_; }
  int Primary() const { return server_->Ports().primary; }
  int Fallback() const { return server_->Ports().fallback; }
  int Control() const { return server_->Ports().control; }

 private:
  std::unique_ptr<RefServer> server_;
};

}  // namespace dezor::refserver::test
