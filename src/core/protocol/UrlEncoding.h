#pragma once
// Percent-encoding of texts for URLs and form bodies. Non-ASCII characters are
// sent as the percent-encoded bytes of their UTF-8 form.
#include <string>

#include "core/base/Text.h"

namespace dezor {

// One name or value of an application/x-www-form-urlencoded body: ASCII letters,
// digits and "*-._" stay, a space becomes "+", every other byte becomes "%XX".
std::string FormUrlEncode(TextView text);

// A URL as the HTTP client sends it. The URL's own syntax ("/", "?", "&", "=",
// ":", existing "%XX" escapes) is kept as written; spaces, control characters,
// non-ASCII characters and the few ASCII characters that may not appear in a
// request line are percent-encoded.
std::string UrlFromText(TextView url);

}  // namespace dezor
