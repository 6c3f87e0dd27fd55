#pragma once
// The address a link of a page leads to, as a browser resolves it against the
// page's own address: absolute ("http://host/x"), scheme-relative
// ("//host/x"), root-relative ("/x"), relative ("x", "../x", "./x"),
// query-only ("?a=1") and fragment-only ("#top"). Only web pages are kept:
// a link to another scheme ("javascript:", "mailto:", "file:", ...) or one
// that cannot be resolved (a relative link on a page that is not itself a web
// page) leads nowhere.
//
// The address is kept as written apart from the path's "." and ".."
// segments: no percent-decoding, and the fragment (the text after the first
// "#") is kept unchanged, since the game-pick links carry their choice there.
#include <optional>

#include "core/base/Text.h"

namespace dezor {

// Whether `address` starts with "http://" or "https://" (letter case ignored)
// and names a host.
bool IsHttpAddress(TextView address);

// `href` as written in the page, its character references already decoded.
std::optional<Text> ResolvePageLink(TextView pageAddress, TextView href);

// `address` without its fragment: what is requested from the server.
TextView WithoutFragment(TextView address);

}  // namespace dezor
