#pragma once
// The current user's browser data kept by the Windows Internet functions: the
// session's cookies, the "*.txt" files of the cookie folder (CSIDL_COOKIES) and
// the URL cache.
#include "core/ports/BrowserDataPort.h"

namespace dezor::win32 {

class Win32BrowserData final : public BrowserDataPort {
 public:
  // Ends the browser session, then deletes the cookie folder's "*.txt" files
  // with one shell delete (no confirmation, not to the recycle bin). When the
  // cookie folder cannot be resolved no file is deleted (a pattern without
  // its folder would name files elsewhere) and the caller goes on.
  bool ClearIeCookies() override;
  // Walks the URL cache from its first entry and deletes each by its source
  // address; an entry that cannot be deleted (in use) is skipped, and a lookup
  // the system refuses ends the walk. Neither breaks off the caller.
  bool ClearIeCache() override;
};

}  // namespace dezor::win32
