#pragma once
// The game route lists the server hands out (routelist), loaded from
// data/routes.ini. Each section is a route type, in order; the first one is the
// all-games entry. Entries are sent as written ("1 = 12.129.0.0|255.255.0.0").
// Section names are given once, or in three languages separated by "|".
//
// A section may hold the directive "@generate = N" instead of entries: N
// entries "1" to "N" with distinct host networks 10.x.y.z / 255.255.255.255,
// made at start-up so that no huge file is stored.
#include <string>
#include <utility>
#include <vector>

#include "refserver/IniFile.h"
#include "refserver/Language.h"

namespace dezor::refserver {

struct RouteSection {
  Localized name;
  std::vector<std::pair<std::string, std::string>> entries;
};

class RouteData {
 public:
  // Throws std::runtime_error on a malformed name or directive.
  static RouteData FromIni(const IniFile& file);

  // The route lists as INI text (UTF-8, CR LF line ends) in one language.
  std::string Render(Language language) const;

  const std::vector<RouteSection>& Sections() const { return sections_; }

 private:
  std::vector<RouteSection> sections_;
};

}  // namespace dezor::refserver
