#pragma once
// Everything the server serves, loaded from its data folder:
//   service.ini   discovery values and registration switch
//   accounts.ini  subscriber accounts
//   lines.ini     the line catalogue
//   ipcheck.ini   connection-check replies per line address
//   routes.ini    the game route lists
//   pages/        the web pages (read when requested, so edits show at once)
#include <filesystem>
#include <string>
#include <vector>

#include "refserver/Accounts.h"
#include "refserver/IpcheckReplies.h"
#include "refserver/LineData.h"
#include "refserver/RouteData.h"
#include "refserver/ServiceSettings.h"

namespace dezor::refserver {

struct DemoData {
  std::filesystem::path folder;
  std::filesystem::path accountsFile;
  ServiceSettings settings;
  AccountBook accounts;
  LineData lines;
  RouteData routes;
  IpcheckReplies ipcheck;

  // Throws std::runtime_error naming the file and line of the first problem.
  static DemoData Load(const std::filesystem::path& folder);

  // Texts of the data that CP936 cannot carry (each answer turns them into "?").
  std::vector<std::string> Warnings() const;
};

}  // namespace dezor::refserver
