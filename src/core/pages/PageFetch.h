#pragma once
// Reading a web page for the page view, over the client's HTTP port on the
// calling thread, like the client's other requests. The fragment of the
// address stays with the client; the server gets the rest.
//
// A page is read up to kPageReadCapBytes: a longer one is cut there (its
// beginning is shown), never refused. The read time-out is shorter than the
// list downloads': a page the user waits for blocks the window meanwhile.
#include <cstddef>
#include <cstdint>

#include "core/base/Text.h"
#include "core/ports/HttpPort.h"

namespace dezor {

inline constexpr std::size_t kPageReadCapBytes = 1024u * 1024u;
inline constexpr std::uint32_t kPageReadTimeoutMs = 10000;
// The embedded WebBrowser control's own identity, which the pages' server has
// always seen.
inline constexpr char kPageViewUserAgent[] =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.1; Trident/7.0)";

struct FetchedPage {
  HttpOutcome outcome = HttpOutcome::Failed;
  int status = 0;
  Text html;         // the page's text when outcome is Ok
  bool cut = false;  // the page was longer than kPageReadCapBytes

  bool arrived() const { return outcome == HttpOutcome::Ok; }
};

// `address` must be a web address (core/pages/PageLinks.h IsHttpAddress);
// anything else fails without a request.
FetchedPage FetchPage(HttpPort& http, TextView address);

}  // namespace dezor
