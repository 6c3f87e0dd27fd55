#pragma once
// The line catalogue the server hands out (vpnlist, flushvpnlist), loaded from
// data/lines.ini. Each section is an area, each entry a line:
//
//   [华东电信 | East China Telecom | 華東電信]
//   上海电信01 | Shanghai Telecom 01 | 上海電信01 = 127.0.0.11, 35%, 1, 2
//
// Names are given in Simplified Chinese, English and Traditional Chinese (or
// once for all three). The first field of a value is the server address in
// plain text, which the server encodes for the client's DecodeServerField; the
// other fields are sent as written (blanks around each field dropped). A value
// that starts with "@" is sent exactly as written after the "@", address
// included, so damaged entries can be served on purpose.
#include <string>
#include <vector>

#include "refserver/IniFile.h"
#include "refserver/Language.h"

namespace dezor::refserver {

struct LineEntry {
  Localized name;
  std::string address;  // plain server address; empty for "@" values
  std::string value;    // the catalogue value as sent
};

struct LineArea {
  Localized name;
  std::vector<LineEntry> lines;
};

class LineData {
 public:
  // Throws std::runtime_error on a malformed name.
  static LineData FromIni(const IniFile& file);

  // The catalogue as INI text (UTF-8, CR LF line ends) in one language.
  std::string Render(Language language) const;

  const std::vector<LineArea>& Areas() const { return areas_; }

 private:
  std::vector<LineArea> areas_;
};

}  // namespace dezor::refserver
