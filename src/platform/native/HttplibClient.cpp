/*
 * Sends one HTTP request through cpp-httplib and reduces every way it can end to an HttpResponse
 * outcome. Send splits the URL, sets up a client and lets two callbacks judge the answer as it
 * arrives: one sees the status and headers, the other collects the body up to a cap. The callbacks
 * stop a transfer by returning false and leave the reason in local flags, which Send examines
 * afterwards before it decodes the body.
 */
#include "platform/native/HttplibClient.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <utility>

#include "platform/native/CodePageDecoder.h"

namespace dezor::native {

namespace {

struct SplitUrl {
  std::string origin;  // "http://host:port"
  std::string target;  // "/path?query"
};

// Splits "scheme://host[:port][/path][?query]"; only http and https are accepted.
bool Split(const std::string& url, SplitUrl& out) {
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return false;
  std::string scheme = url.substr(0, schemeEnd);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return false;
  const std::size_t hostStart = schemeEnd + 3;
  const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  if (hostEnd == hostStart || hostStart >= url.size()) return false;  // no host
  out.origin = scheme + "://" + url.substr(hostStart, hostEnd - hostStart);
  std::string target = hostEnd == std::string::npos ? std::string() : url.substr(hostEnd);
  // The fragment is for the client only and is not sent. Without a '#', find gives npos and substr
  // keeps the whole target.
  target = target.substr(0, target.find('#'));
  if (target.empty() || target.front() != '/') target.insert(0, "/");
  out.target = std::move(target);
  return true;
}

HttpResponse Outcome(HttpOutcome outcome, int status = 0) {
  HttpResponse response;
  response.outcome = outcome;
  response.status = status;
  return response;
}

}  // namespace

HttplibClient::HttplibClient(std::string codePage) : codePage_(std::move(codePage)) {}

HttpResponse HttplibClient::Send(const HttpRequest& request) {
  try {
    SplitUrl url;
    if (!Split(request.url, url)) return Outcome(HttpOutcome::Failed);

    httplib::Client client(url.origin);
    const auto readTimeout = std::chrono::milliseconds(request.readTimeoutMs);
    client.set_read_timeout(readTimeout);
    client.set_follow_location(request.followRedirects);
    client.set_keep_alive(false);
    client.set_decompress(false);  // ask for and accept the body as it is

    httplib::Request req;
    req.method = request.method == HttpMethod::Post ? "POST" : "GET";
    req.path = url.target;
    req.set_header("User-Agent", request.userAgent);
    if (!request.accept.empty()) req.set_header("Accept", request.accept);
    if (request.method == HttpMethod::Post) {
      req.set_header("Content-Type", request.contentType);
      req.body = request.body;
    }

    int status = 0;
    bool tooLarge = false;
    bool cut = false;
    // The request can lower the limit but not raise it above kMaxHttpBodyBytes.
    const std::size_t cap = std::min(request.maxBodyBytes, kMaxHttpBodyBytes);
    std::string body;
    req.response_handler = [&](const httplib::Response& response) {
      // Kept outside the response because a callback that returns false makes send fail, and the
      // outcomes below still need the status.
      status = response.status;
      if (status >= 400) return false;  // the body of an error is not needed
      // A declared length over the cap is refused before any of the body is read.
      const std::string length = response.get_header_value("Content-Length");
      std::uint64_t declared = 0;
      // A missing or non-numeric length gives invalid_argument and passes here; the content
      // receiver then enforces the cap on the bytes that really arrive. A number too big for 64
      // bits counts as over the cap.
      const auto parsed = std::from_chars(length.data(), length.data() + length.size(), declared);
      if (parsed.ec == std::errc::result_out_of_range ||
          (parsed.ec == std::errc() && declared > cap)) {
        // The transfer goes on although the length is over the cap, so that the receiver can
        // collect the first bytes and cut there.
        if (request.cutAtMaxBody) return true;
        tooLarge = true;
        return false;
      }
      return true;
    };
    req.content_receiver = [&](const char* data, std::size_t size, std::uint64_t,
                               std::uint64_t) {
      // The body never grows past the cap, so this subtraction cannot wrap. With a cap of 10 and 8
      // bytes held, a piece of 5 is over the 2 left: cutting appends 2 and stops, while a piece of
      // exactly 2 is accepted.
      if (size > cap - body.size()) {
        if (request.cutAtMaxBody) {
          // The first bytes up to the cap are the answer; the rest is not read.
          body.append(data, cap - body.size());
          cut = true;
        } else {
          tooLarge = true;
        }
        return false;
      }
      // The raw bytes are gathered first and decoded once at the end, since a multi-byte character
      // may be split between two pieces.
      body.append(data, size);
      return true;
    };

    const auto started = std::chrono::steady_clock::now();
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client.send(req, res, error);
    // The flags and the status come before `sent`: a transfer stopped by a callback also counts as
    // not sent, and would otherwise be reported as Failed.
    if (tooLarge) return Outcome(HttpOutcome::TooLarge, status);
    if (cut) {
      HttpResponse response = Outcome(HttpOutcome::Ok, status);
      // The cut may fall inside a multi-byte character; the decoder then ends the text with
      // U+FFFD.
      response.body = DecodeCodePage(body, codePage_);
      response.cut = true;
      return response;
    }
    if (status >= 400) return Outcome(HttpOutcome::HttpError, status);
    if (!sent) {
      switch (error) {
        case httplib::Error::Connection:
        case httplib::Error::ConnectionTimeout:
        case httplib::Error::BindIPAddress:
          return Outcome(HttpOutcome::ConnectFailed);
        case httplib::Error::Read:
          // cpp-httplib reports a read that timed out like any failed read.
          if (std::chrono::steady_clock::now() - started >= readTimeout) {
            return Outcome(HttpOutcome::Timeout);
          }
          return Outcome(HttpOutcome::Failed);
        default:
          return Outcome(HttpOutcome::Failed);
      }
    }
    HttpResponse response = Outcome(HttpOutcome::Ok, res.status);
    response.body = DecodeCodePage(body, codePage_);
    return response;
  } catch (...) {
    // A malformed URL or answer must not escape as an exception.
    return Outcome(HttpOutcome::Failed);
  }
}

}  // namespace dezor::native
