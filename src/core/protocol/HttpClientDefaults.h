#pragma once
// What the client's HTTP requests say about themselves. The form POST keeps the
// HTTP component's stock identity; the text GET names itself "iisuser_class".
#include <cstdint>

namespace dezor {

// Text GET (discovery, line and route lists).
inline constexpr char kTextGetUserAgent[] = "iisuser_class";
inline constexpr std::uint32_t kTextGetTimeoutMs = 30000;

// Form POST to the control server and the account forms.
inline constexpr char kFormPostUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";
inline constexpr std::uint32_t kFormPostTimeoutMs = 2000;
inline constexpr char kFormContentType[] = "application/x-www-form-urlencoded";

// Both styles go through the same HTTP component, whose default Accept this is.
inline constexpr char kHttpAccept[] = "text/html, */*";

}  // namespace dezor
