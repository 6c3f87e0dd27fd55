#pragma once
// The current user's browser data kept by the Windows Internet functions:
// cookies (the session's and the files of the cookie folder) and the URL
// cache. Both operations are best effort: an item or a lookup the system
// refuses is skipped, a cookie folder that cannot be found has no files to
// delete. False means the operation broke off with an error of its own (the
// caller then abandons what it was doing, silently).
namespace dezor {

class BrowserDataPort {
 public:
  virtual ~BrowserDataPort() = default;
  // Ends the browser session, then deletes the cookie folder's "*.txt" files.
  virtual bool ClearIeCookies() = 0;
  // Deletes every entry of the URL cache; an entry that is in use is skipped.
  virtual bool ClearIeCache() = 0;
};

}  // namespace dezor
