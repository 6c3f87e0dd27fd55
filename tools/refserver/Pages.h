#pragma once
// The web pages of the service: banner, news and application pages, help
// pages, the two game-chooser pages and a few pages around them. Each address
// maps to a fixed file of data/pages/, so no request path ever names a file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dezor::refserver {

// The file name (inside data/pages/) served for a request path; std::nullopt
// for a path that is not a page.
std::optional<std::string> PageFileFor(std::string_view path);

// A page made by the server itself (UTF-8), for the client's tests of pages
// too long to keep as a file; std::nullopt for any other path.
//   /rtclient/large.htm   kLargePageBytes of rows, each with a link
std::optional<std::string> GeneratedPageFor(std::string_view path);

inline constexpr std::size_t kLargePageBytes = 10u * 1024u * 1024u;

}  // namespace dezor::refserver
