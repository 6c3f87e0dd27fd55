#pragma once
// The web pages of the service: banner, news and application pages, help
// pages, the two game-chooser pages and a few pages around them. Each address
// maps to a fixed file of data/pages/, so no request path ever names a file.
#include <optional>
#include <string>
#include <string_view>

namespace dezor::refserver {

// The file name (inside data/pages/) served for a request path; std::nullopt
// for a path that is not a page.
std::optional<std::string> PageFileFor(std::string_view path);

}  // namespace dezor::refserver
