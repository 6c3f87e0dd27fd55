/*
 * Both operations log their name, run onCall and only then read their failure switch, so onCall
 * can still make the current call fail.
 */
#include "platform/sim/SimBrowserData.h"

#include <algorithm>

#include "core/lines/CaseFold.h"

namespace dezor::sim {

namespace {

bool IsCookieFile(TextView name) {
  constexpr TextView kExtension = u".txt";
  // The name must be longer than the extension: "a.TXT" counts, a file named just ".txt" does not.
  return name.size() > kExtension.size() &&
         EqualsIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension);
}

}  // namespace

bool SimBrowserData::ClearIeCookies() {
  calls.emplace_back("ClearIeCookies");
  if (onCall) onCall();
  // Must precede both early returns, since the session ends whatever happens to the folder.
  sessionCookies.clear();
  if (cookiesBreakOff) return false;
  if (cookieFolderMissing) return true;
  std::erase_if(cookieFolder, [](const Text& name) { return IsCookieFile(name); });
  return true;
}

bool SimBrowserData::ClearIeCache() {
  calls.emplace_back("ClearIeCache");
  if (onCall) onCall();
  if (cacheBreakOff) return false;
  std::erase_if(cache, [](const SimCacheEntry& entry) { return !entry.inUse; });
  return true;
}

}  // namespace dezor::sim
