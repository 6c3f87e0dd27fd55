#pragma once
// Service-wide values the server announces or applies: the discovery answer's
// version, update and feature codes, the bypass and update addresses, and
// whether registration is open. Read from the [service] section of
// data/service.ini and changeable at run time (flag --set, POST /_admin/set).
#include <string>
#include <string_view>

#include "refserver/IniFile.h"

namespace dezor::refserver {

struct ServiceSettings {
  std::string version = "2.1";   // "2.2" announces a newer client
  std::string updateMode = "0";  // "3" forces the update
  std::string gameMode = "2";    // "2" offers game routing
  std::string ipChange = "2";    // "2" offers the IP-change settings
  std::string bypassIp;          // empty: the announced control host
  std::string updateUrl;         // empty: the download page on the primary port
  bool registrationOpen = true;  // false: registration answers "1"

  // Sets one value by its key (version, updatemode, gamemode, ipchange,
  // bypassip, updateurl, registration = open | closed). False with `error` set
  // for an unknown key or value.
  bool Set(std::string_view key, std::string_view value, std::string& error);

  // Applies every entry of the [service] section; throws std::runtime_error on
  // an unknown key or value.
  static ServiceSettings FromIni(const IniFile& file);
};

}  // namespace dezor::refserver
