#include "core/protocol/ConnectionCheck.h"

#include <string>

#include "core/base/Base64.h"
#include "core/base/ServerDecoding.h"
#include "core/base/TextSplit.h"
#include "core/protocol/FormPost.h"

namespace dezor {

namespace {

// Codes whose user name is the account name behind "davuravav0" + code + "\".
bool IsPrefixedScheme(TextView code) {
  return code == u"3" || code == u"4" || code == u"5" || code == u"6" || code == u"7";
}

void RecordCredentials(Session& session, const DialCredentials& credentials) {
  session.DialWithAccountPassword = credentials.DialWithAccountPassword;
  session.RasUserName = credentials.userName;
  session.RasPassword = credentials.password;
}

}  // namespace

std::optional<DialCredentials> SchemeDialCredentials(TextView schemeCode, TextView userName,
                                                     TextView userPassword) {
  if (schemeCode == u"1") return DialCredentials{Text(userName), Text(userPassword), 1};
  if (IsPrefixedScheme(schemeCode)) {
    Text prefixed = u"davuravav0";
    prefixed.append(schemeCode).append(u"\\").append(userName);
    return DialCredentials{std::move(prefixed), Text(userPassword), 1};
  }
  return std::nullopt;
}

DialCredentials IpcheckReplyCredentials(TextView reply, const ServiceProfile& profile,
                                        TextView userName, TextView userPassword) {
  if (reply == profile.UseAccountReply) {
    return DialCredentials{Text(userName), Text(userPassword), 1};
  }
  const auto issued = SplitTo5(reply, profile.IssuedCredentialSeparator);
  if (!issued[1].empty()) {
    return DialCredentials{Base64DecodeText(Base64DecodeText(issued[0])),
                           DecodeServerCredential(issued[1]), 0};
  }
  // An issued name without a password counts as no issued credentials at all.
  const auto named = SplitTo5(reply, profile.AccountNameSeparator);
  return DialCredentials{Base64DecodeText(Base64DecodeText(named[1])), Text(userPassword), 1};
}

ConnectionCheckResult FormDialCredentials(HttpPort& http, Session& session,
                                          const ServiceProfile& profile,
                                          const Localizer& localizer, TextView serverAddress) {
  session.CheckCode = CheckCodeFor(profile, {session.CheckDigestA, session.CheckDigestB});

  ConnectionCheckResult result;
  if (auto scheme =
          SchemeDialCredentials(session.LineSchemeCode, session.UserName, session.UserPassword)) {
    result.outcome = ConnectionCheckOutcome::Dial;
    result.credentials = std::move(*scheme);
    RecordCredentials(session, result.credentials);
    return result;
  }

  const ControlPost post{kIpcheckPath,
                         {{"serverip", Text(serverAddress)},
                          {"username", session.UserName},
                          {"Upassword", session.UserPassword},
                          {"checkcode", session.CheckCode}},
                         kIpcheckTimeoutMs};
  const PostAnswer reply = PostToControlServerOnce(http, session, post);
  result.askedServer = true;
  if (!reply || reply->empty()) {
    result.outcome = ConnectionCheckOutcome::NoReply;
    result.statusLabel = kIpcheckNoReplyStatus.In(localizer);
    return result;
  }

  result.credentials =
      IpcheckReplyCredentials(*reply, profile, session.UserName, session.UserPassword);
  RecordCredentials(session, result.credentials);
  if (result.credentials.userName.empty()) {
    result.outcome = ConnectionCheckOutcome::NoUserName;
    result.message = kIpcheckNoUserNameMessage.In(localizer);
    return result;
  }
  result.outcome = ConnectionCheckOutcome::Dial;
  return result;
}

}  // namespace dezor
