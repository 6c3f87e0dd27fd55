#pragma once
// Endpoints whose answers carry user text (usercheck, datecheck, vpnlist,
// flushvpnlist, routelist) exist per interface language: the plain file for
// Simplified Chinese, "_en" before ".php" for English, "_tw" for Traditional.
#include <string>
#include <string_view>

namespace dezor {

// `path` with "_en" (uiLanguage 2) or "_tw" (uiLanguage 3) inserted before its
// ".php"; unchanged for any other language or when it has no ".php". A query
// after ".php" stays in place.
std::string EndpointForLanguage(std::string_view path, int uiLanguage);

}  // namespace dezor
