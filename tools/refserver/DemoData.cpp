/*
 * Reads a data folder's INI files into one value in a single pass, then checks its texts for
 * characters that GBK cannot hold.
 */
#include "refserver/DemoData.h"

#include "refserver/Gbk.h"

namespace dezor::refserver {

DemoData DemoData::Load(const std::filesystem::path& folder) {
  DemoData data;
  data.folder = folder;
  // Kept as a full path because the accounts are loaded through it two lines below.
  data.accountsFile = folder / "accounts.ini";
  data.settings = ServiceSettings::FromIni(LoadIniFile(folder / "service.ini"));
  data.accounts = AccountBook::FromIni(LoadIniFile(data.accountsFile));
  data.lines = LineData::FromIni(LoadIniFile(folder / "lines.ini"));
  data.routes = RouteData::FromIni(LoadIniFile(folder / "routes.ini"));
  data.ipcheck = IpcheckReplies::FromIni(LoadIniFile(folder / "ipcheck.ini"));
  return data;
}

std::vector<std::string> DemoData::Warnings() const {
  std::vector<std::string> warnings;
  // Adds one warning per text, listing the offending characters together; a text that fits GBK
  // adds nothing.
  const auto check = [&warnings](const std::string& what, const std::string& text) {
    const std::string missing = CharactersOutsideGbk(text);
    if (!missing.empty()) warnings.push_back(what + " has characters outside GBK: " + missing);
  };
  for (const Language language : {Language::Simplified, Language::English, Language::Traditional}) {
    check(std::string("lines.ini (") + LanguageName(language) + ")", lines.Render(language));
    check(std::string("routes.ini (") + LanguageName(language) + ")", routes.Render(language));
  }
  std::error_code error;
  // With the error code passed, a missing pages folder gives an empty loop instead of an
  // exception. A page that cannot be opened still throws from ReadWholeFile.
  for (const auto& page : std::filesystem::directory_iterator(folder / "pages", error)) {
    if (page.is_regular_file())
      check("pages/" + page.path().filename().string(), ReadWholeFile(page.path()));
  }
  return warnings;
}

}  // namespace dezor::refserver
