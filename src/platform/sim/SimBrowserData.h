#pragma once
// The current user's browser data on a simulated machine: the session
// cookies the Internet functions hold in memory, the files of the cookie
// folder (the "*.txt" ones are cookies, other files stay), and the URL cache,
// whose entries a running browser may hold in use (those cannot be deleted
// and are skipped). A failure switch per operation makes it break off, as an
// error inside the real operation does.
#include <functional>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/ports/BrowserDataPort.h"

namespace dezor::sim {

struct SimCacheEntry {
  Text url;
  bool inUse = false;

  bool operator==(const SimCacheEntry&) const = default;
};

class SimBrowserData final : public BrowserDataPort {
 public:
  // The session ends and every "*.txt" file of the cookie folder goes (the
  // extension compared without regard to case). Broken off: the session has
  // ended, the files stay.
  bool ClearIeCookies() override;
  // Every cache entry not in use goes. Broken off: the entries stay.
  bool ClearIeCache() override;

  std::vector<Text> sessionCookies;
  // File names in the cookie folder.
  std::vector<Text> cookieFolder;
  // The cookie folder cannot be resolved: nothing is deleted, no failure.
  bool cookieFolderMissing = false;
  std::vector<SimCacheEntry> cache;

  bool cookiesBreakOff = false;
  bool cacheBreakOff = false;

  // "ClearIeCookies" and "ClearIeCache" in call order.
  std::vector<std::string> calls;
  // Runs at each call, before it does anything (tests look at the world then).
  std::function<void()> onCall;
};

}  // namespace dezor::sim
