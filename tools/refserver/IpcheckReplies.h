#pragma once
// What the connection check (ipcheck) answers, per line server address, loaded
// from data/ipcheck.ini:
//
//   [default]              every address not listed
//   reply = issue
//   [127.0.0.14]
//   reply = account
//
// Reply kinds, for the account named in the request:
//   account          the use-account reply: dial with the account's own credentials
//   issue            issued user name, separator, issued password (both encoded)
//   name             a leading part, separator, issued user name (account password)
//   empty            an empty body (the client reads it as no answer)
//   text             the entry "text" exactly, for anything else
//   issue-nopassword issued user name and separator with nothing after it
//   name-noleading   the account-name separator and user name without a leading part
//   account-newline  the use-account reply followed by CR LF
//   garbage          a text with neither separator
// "user" and "password" give the issued credentials; "{user}" in them stands
// for the account name.
#include <map>
#include <string>
#include <string_view>

#include "core/settings/ServiceProfile.h"
#include "refserver/IniFile.h"

namespace dezor::refserver {

enum class IpcheckKind {
  Account,
  Issue,
  Name,
  Empty,
  Text,
  IssueNoPassword,
  NameNoLeading,
  AccountNewline,
  Garbage,
};

struct IpcheckRule {
  IpcheckKind kind = IpcheckKind::Issue;
  std::string user = "vpn_{user}";
  std::string password = "{user}Dz24";
  std::string text;
};

struct IssuedCredentials {
  std::string user;
  std::string password;
};

class IpcheckReplies {
 public:
  // Throws std::runtime_error on an unknown kind.
  static IpcheckReplies FromIni(const IniFile& file);

  // The rule for a line's server address; the [default] rule when not listed.
  const IpcheckRule& RuleFor(std::string_view serverIp) const;

 private:
  IpcheckRule default_;
  std::map<std::string, IpcheckRule, std::less<>> rules_;
};

// The credentials a rule issues to `accountName` ({user} replaced).
IssuedCredentials IssuedFor(const IpcheckRule& rule, std::string_view accountName);

// The reply body for `accountName` by `rule`, with the profile's fixed texts.
std::string BuildIpcheckReply(const IpcheckRule& rule, const ServiceProfile& profile,
                              std::string_view accountName);

}  // namespace dezor::refserver
