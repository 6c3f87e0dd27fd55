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
