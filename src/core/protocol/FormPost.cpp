/*
 * Turns a list of fields into one form POST and returns the response body, or nothing on failure.
 * Both control server functions build their URL from the session at the time of the call and go
 * through PostForm. The one with the retry also updates the session, so later calls start from the
 * address that answered.
 */
#include "core/protocol/FormPost.h"

#include "core/protocol/UrlEncoding.h"

namespace dezor {

namespace {

Text ControlUrl(TextView address, std::string_view path) {
  Text url = u"http://";
  url.append(address);
  url.append(Utf8ToText(path));
  return url;
}

}  // namespace

std::string EncodeFormBody(const FormFields& fields) {
  std::string body;
  for (const FormField& field : fields) {
    if (!body.empty()) body.push_back('&');
    // Each part is encoded before joining, so a separator inside a value stays data: "a&b" is sent
    // as "a%26b".
    body += FormUrlEncode(Utf8ToText(field.name));
    body.push_back('=');
    body += FormUrlEncode(field.value);
  }
  return body;
}

PostAnswer PostForm(HttpPort& http, TextView url, const FormFields& fields,
                    std::uint32_t readTimeoutMs) {
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = UrlFromText(url);
  request.userAgent = kFormPostUserAgent;
  request.accept = kHttpAccept;
  request.contentType = kFormContentType;
  request.body = EncodeFormBody(fields);
  request.readTimeoutMs = readTimeoutMs;
  request.followRedirects = false;
  HttpResponse response = http.Send(request);
  if (!response.ok()) return std::nullopt;
  return std::move(response.body);
}

PostAnswer PostToControlServer(HttpPort& http, Session& session, const ControlPost& post) {
  PostAnswer answer = PostToControlServerOnce(http, session, post);
  // Tests presence, not content: an empty body that did arrive ends here without a second POST.
  if (answer) return answer;
  const Text& fallback = session.FallbackServerAddress;
  answer = PostForm(http, ControlUrl(fallback, post.path), post.fields, post.readTimeoutMs);
  if (answer) session.ControlServerAddress = fallback;
  return answer;
}

PostAnswer PostToControlServerOnce(HttpPort& http, const Session& session,
                                   const ControlPost& post) {
  return PostForm(http, ControlUrl(session.ControlServerAddress, post.path), post.fields,
                  post.readTimeoutMs);
}

}  // namespace dezor
