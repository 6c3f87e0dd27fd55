#pragma once
// The control server's answers: discovery, the account exchanges, the line and
// route lists, the connection check, status reports, the account forms and
// the web pages. Transport-free: a parsed request in, a text answer out. All
// texts are UTF-8 here; the transport sends them in CP936.
#include <mutex>
#include <optional>
#include <string>

#include "core/settings/ServiceProfile.h"
#include "refserver/DemoData.h"
#include "refserver/FormFields.h"
#include "refserver/Language.h"

namespace dezor::refserver {

// The service's endpoint paths (Simplified Chinese variants).
namespace paths {
inline constexpr char kNetcheck[] = "/sysadmin/useradmin/netcheckzelvo21.php";
inline constexpr char kUsercheck[] = "/sysadmin/useradmin/usercheckzelvo21.php";
inline constexpr char kDatecheck[] = "/sysadmin/useradmin/datecheckzelvo21.php";
inline constexpr char kVpnlist[] = "/sysadmin/useradmin/vpnlistzelvo21.php";
inline constexpr char kFlushVpnlist[] = "/sysadmin/useradmin/flushvpnlistzelvo21.php";
inline constexpr char kRoutelist[] = "/sysadmin/gameapi/routelistzelvo21.php";
inline constexpr char kIpcheck[] = "/sysadmin/useradmin/ipcheckzelvo21.php";
inline constexpr char kStatuscheck[] = "/sysadmin/useradmin/statuscheckzelvo21.php";
inline constexpr char kRegister[] = "/sysadmin/useradmin/user_self_new_savezelvo21.php";
inline constexpr char kPassword[] = "/sysadmin/useradmin/mypass_savezelvo21.php";
}  // namespace paths

struct ServiceRequest {
  std::string listener;  // "primary", "fallback", "control"
  std::string method;    // "GET", "POST"
  std::string path;
  std::string remoteAddress;
  FormFieldList query;
  FormFieldList form;
};

struct ServiceReply {
  int status = 200;
  std::string body;  // UTF-8
  std::string contentType = "text/plain; charset=GBK";
  std::string note;  // for the request log: why this answer
};

// Where the service announces itself in the discovery answer.
struct Announcement {
  std::string host = "127.0.0.1";
  int primaryPort = 8000;
  int controlPort = 8080;
};

class ControlService {
 public:
  ControlService(DemoData data, ServiceProfile profile, bool checkListToken, bool writeBack);

  void Announce(const Announcement& announcement);
  ServiceReply Handle(const ServiceRequest& request);

  // Service settings at run time (keys of ServiceSettings::Set).
  bool Set(const std::string& key, const std::string& value, std::string& error);
  // Accounts and settings as loaded.
  void Reset();

  std::optional<Account> FindAccount(const std::string& name) const;
  const ServiceProfile& Profile() const { return profile_; }
  const DemoData& Data() const { return initial_; }

  // The accepted usercheck answer, and the remaining-days answer of datecheck.
  static std::string AccountText(const Account& account, Language language);
  static std::string RemainingDaysText(const Account& account, Language language);

 private:
  ServiceReply Discovery(const ServiceRequest& request) const;
  ServiceReply Usercheck(const ServiceRequest& request, Language language) const;
  ServiceReply Datecheck(const ServiceRequest& request, Language language) const;
  ServiceReply List(const ServiceRequest& request, const std::string (&rendered)[3],
                    Language language) const;
  ServiceReply Ipcheck(const ServiceRequest& request) const;
  ServiceReply Statuscheck(const ServiceRequest& request) const;
  ServiceReply Register(const ServiceRequest& request);
  ServiceReply ChangePassword(const ServiceRequest& request);
  ServiceReply Page(const std::string& file) const;
  void WriteBack(ServiceReply& reply);

  const DemoData initial_;
  const ServiceProfile profile_;
  const bool checkListToken_;
  const bool writeBack_;
  std::string renderedLines_[3];  // by Language
  std::string renderedRoutes_[3];

  mutable std::mutex mutex_;
  AccountBook accounts_;
  ServiceSettings settings_;
  Announcement announcement_;
};

}  // namespace dezor::refserver
