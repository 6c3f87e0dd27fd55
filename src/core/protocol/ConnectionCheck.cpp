#include "core/protocol/ConnectionCheck.h"

#include <string>

#include "core/protocol/FormPost.h"
#include "core/text/Base64.h"
#include "core/text/ServerDecoding.h"
#include "core/text/TextSplit.h"

namespace dezor {

namespace {

// Codes whose user name is the account name behind "davuravav0" + code + "\".
bool IsPrefixedScheme(TextView code) {
  return code == u"3" || code == u"4" || code == u"5" || code == u"6" || code == u"7";
}

void AppendNumber(Text& out, int value, std::size_t minDigits) {
  std::string digits = std::to_string(value);
  if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  out.append(digits.begin(), digits.end());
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

Text RasEntryNameFor(const LocalDateTime& now) {
  Text name;
  AppendNumber(name, now.month, 2);
  AppendNumber(name, now.day, 2);
  AppendNumber(name, now.hour, 1);
  AppendNumber(name, now.minute, 1);
  AppendNumber(name, now.second, 1);
  AppendNumber(name, now.millisecond, 2);
  return name;
}

Text SessionUniqueIdFor(const LocalDateTime& now, std::mt19937& random) {
  Text id;
  AppendNumber(id, now.year, 4);
  id.append(RasEntryNameFor(now));
  std::uniform_int_distribution<int> digit(0, 9);
  for (int i = 0; i < 8; ++i) id.push_back(static_cast<char16_t>(u'0' + digit(random)));
  return id;
}

}  // namespace dezor
