#pragma once
// The form POST: how the client talks to the control server (login, account
// check, connection check, status reports) and to the account forms.
//
// Every request uses a fresh HTTP client: user agent "Mozilla/3.0 (compatible;
// Indy Library)", Accept "text/html, */*", the fields as an
// application/x-www-form-urlencoded body in the caller's order, a read time-out
// of 2000 ms unless the caller sets another, redirects not followed.
//
//   PostToControlServer      on any failure, tries FallbackServerAddress once;
//                            a successful retry makes it the ControlServerAddress
//   PostToControlServerOnce  one attempt only (connection check, status report)
//   PostForm                 one attempt to a full URL (account forms)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/ports/HttpPort.h"
#include "core/protocol/HttpClientDefaults.h"
#include "core/session/Session.h"

namespace dezor {

// One name=value line of a form. Names are the protocol's ASCII field names
// ("UserID"); values are any text.
struct FormField {
  std::string name;
  Text value;
};
using FormFields = std::vector<FormField>;

// One exchange with the control server.
struct ControlPost {
  std::string path;  // endpoint path, "/sysadmin/useradmin/usercheckzelvo21.php"
  FormFields fields;
  std::uint32_t readTimeoutMs = kFormPostTimeoutMs;
};

// The answer of a form POST: std::nullopt when no answer arrived (no
// connection, time-out, HTTP error status, oversized or broken answer),
// otherwise the whole body decoded to text, which may be empty. Whether an
// empty body means anything is the calling exchange's decision.
using PostAnswer = std::optional<Text>;

// "name=value" pairs, each name and value form-URL-encoded (non-ASCII as
// UTF-8), joined with "&" in the given order.
std::string EncodeFormBody(const FormFields& fields);

// One POST of `fields` to `url` ("http://host:port/path").
PostAnswer PostForm(HttpPort& http, TextView url, const FormFields& fields,
                    std::uint32_t readTimeoutMs = kFormPostTimeoutMs);

// POST to "http://" + ControlServerAddress + path. When that fails, the same
// path, fields and time-out go once to "http://" + FallbackServerAddress + path;
// when this retry answers, ControlServerAddress := FallbackServerAddress (the
// fallback itself stays). std::nullopt when neither answered.
PostAnswer PostToControlServer(HttpPort& http, Session& session, const ControlPost& post);

// POST to "http://" + ControlServerAddress + path, sent once, never retried.
PostAnswer PostToControlServerOnce(HttpPort& http, const Session& session,
                                   const ControlPost& post);

}  // namespace dezor
