/*
 * Clears a filled simulated browser and compares what is left, the return values and the recorded
 * calls. Further cases set switches for a missing folder or a break-off before the same calls.
 */
#include <gtest/gtest.h>

#include "platform/sim/SimBrowserData.h"

namespace dezor {
namespace {

using sim::SimBrowserData;
using sim::SimCacheEntry;

SimBrowserData FilledBrowser() {
  SimBrowserData browser;
  browser.sessionCookies = {u"sid=1"};
  // Only names ending in ".txt", in either case, are deleted, so the last two entries stay.
  browser.cookieFolder = {u"alice@example[1].txt", u"ALICE@TEST[2].TXT", u"index.dat",
                          u"notes.txt.bak"};
  // The flag marks an entry in use, which clearing the cache leaves in place.
  browser.cache = {{u"http://a.example/", false}, {u"http://b.example/x.js", true},
                   {u"http://c.example/y.png", false}};
  return browser;
}

TEST(SimBrowserDataTest, ClearingDeletesCookieFilesAndCacheEntriesNotInUse) {
  SimBrowserData browser = FilledBrowser();
  EXPECT_TRUE(browser.ClearIeCookies());
  EXPECT_TRUE(browser.ClearIeCache());
  EXPECT_TRUE(browser.sessionCookies.empty());
  EXPECT_EQ(browser.cookieFolder, (std::vector<Text>{u"index.dat", u"notes.txt.bak"}));
  EXPECT_EQ(browser.cache, (std::vector<SimCacheEntry>{{u"http://b.example/x.js", true}}));
  EXPECT_EQ(browser.calls, (std::vector<std::string>{"ClearIeCookies", "ClearIeCache"}));

  SimBrowserData empty;  // nothing to delete is no failure
  EXPECT_TRUE(empty.ClearIeCookies());
  EXPECT_TRUE(empty.ClearIeCache());
}

// A missing folder still counts as success; a break-off returns false and leaves files and cache
// entries untouched. The session cookies go in both cases.
TEST(SimBrowserDataTest, AMissingFolderOrABreakOff) {
  SimBrowserData noFolder = FilledBrowser();
  noFolder.cookieFolderMissing = true;
  EXPECT_TRUE(noFolder.ClearIeCookies());
  EXPECT_TRUE(noFolder.sessionCookies.empty());  // the session still ended
  EXPECT_EQ(noFolder.cookieFolder.size(), 4u);

  SimBrowserData broken = FilledBrowser();
  broken.cookiesBreakOff = true;
  broken.cacheBreakOff = true;
  EXPECT_FALSE(broken.ClearIeCookies());
  EXPECT_FALSE(broken.ClearIeCache());
  EXPECT_TRUE(broken.sessionCookies.empty());
  EXPECT_EQ(broken.cookieFolder.size(), 4u);
  EXPECT_EQ(broken.cache.size(), 3u);
}

}  // namespace
}  // namespace dezor
