#include "refserver/Pages.h"

#include <utility>

namespace dezor::refserver {

namespace {

constexpr std::pair<std::string_view, std::string_view> kPages[] = {
    {"/", "index.htm"},
    {"/zelvoclient21/top.htm", "top.htm"},          // login window banner
    {"/zelvoclient21/maintop.htm", "maintop.htm"},  // main window banner
    {"/zelvoclient21/news.htm", "news.htm"},
    {"/zelvoclient21/app.htm", "app.htm"},
    {"/rtclient/help.htm", "help.htm"},
    {"/rtclient/qa.htm", "qa.htm"},
    {"/rtclient/user.htm", "user.htm"},
    {"/rtclient/gg.htm", "gg.htm"},
    {"/rtclient/links.htm", "links.htm"},  // every form of link, for the page view's tests
    {"/sysadmin/gameapi/hotzelvo21.php", "hot.htm"},
    {"/sysadmin/gameapi/gamelistzelvo21.php", "gamelist.htm"},
    {"/sysadmin/gameapi/pickzelvo21.php", "pick.htm"},  // target of the game-pick links
    {"/sysadmin/useradmin/reckon_new_savezelvo21.php", "recharge.htm"},
    {"/buy.html", "buy.htm"},
    {"/download/dezor-setup.htm", "download.htm"},
};

}  // namespace

std::optional<std::string> PageFileFor(std::string_view path) {
  for (const auto& [address, file] : kPages) {
    if (address == path) return std::string(file);
  }
  return std::nullopt;
}

}  // namespace dezor::refserver

namespace dezor::refserver {

// Rows "<p>line N <a href="row-N.htm">row N</a></p>" up to kLargePageBytes, in
// a page whose end tags never come.
std::optional<std::string> GeneratedPageFor(std::string_view path) {
  if (path != "/rtclient/large.htm") return std::nullopt;
  std::string page = "<html><head><title>大页面</title></head><body>\n";
  page.reserve(kLargePageBytes + 64);
  for (int row = 1; page.size() < kLargePageBytes; ++row) {
    const std::string number = std::to_string(row);
    page += "<p>line " + number + " <a href=\"row-" + number + ".htm\">row " + number + "</a></p>\n";
  }
  page.resize(kLargePageBytes);
  return page;
}

}  // namespace dezor::refserver
