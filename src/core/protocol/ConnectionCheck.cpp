/*
 * Decides which user name and password a connection dials with, asking the control server only
 * when the scheme code does not settle it. FormDialCredentials computes the check code, tries
 * SchemeDialCredentials, and otherwise posts once and hands a non-empty reply to
 * IpcheckReplyCredentials. The session is read but never written, so everything found out travels
 * back in the result, whose outcome tells the caller how to go on.
 */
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

}  // namespace

std::optional<DialCredentials> SchemeDialCredentials(TextView schemeCode, TextView userName,
                                                     TextView userPassword) {
  if (schemeCode == u"1") return DialCredentials{Text(userName), Text(userPassword), true};
  if (IsPrefixedScheme(schemeCode)) {
    Text prefixed = u"davuravav0";
    // The literal is a single backslash: code "4" and user "ann" give "davuravav04\ann".
    prefixed.append(schemeCode).append(u"\\").append(userName);
    return DialCredentials{std::move(prefixed), Text(userPassword), true};
  }
  return std::nullopt;
}

DialCredentials IpcheckReplyCredentials(TextView reply, const ServiceProfile& profile,
                                        TextView userName, TextView userPassword) {
  // Compared whole and before any splitting, so this reply is never cut up as an issued name and
  // password, even if it contains a separator.
  if (reply == profile.UseAccountReply) {
    return DialCredentials{Text(userName), Text(userPassword), true};
  }
  const auto issued = SplitTo5(reply, profile.IssuedCredentialSeparator);
  // The test is on the password piece alone. An issued name that decodes to nothing still returns
  // from here, and FormDialCredentials turns it into NoUserName.
  if (!issued[1].empty()) {
    return DialCredentials{Base64DecodeText(Base64DecodeText(issued[0])),
                           DecodeServerCredential(issued[1]), false};
  }
  // An issued name without a password counts as no issued credentials at all.
  const auto named = SplitTo5(reply, profile.AccountNameSeparator);
  return DialCredentials{Base64DecodeText(Base64DecodeText(named[1])), Text(userPassword), true};
}

ConnectionCheckResult FormDialCredentials(HttpPort& http, const Session& session,
                                          const ServiceProfile& profile,
                                          const Localizer& localizer, TextView serverAddress,
                                          TextView schemeCode) {
  ConnectionCheckResult result;
  // Formed before the scheme is looked at, so checkCode is filled for every outcome, even when
  // nothing is sent.
  result.checkCode = CheckCodeFor(profile, {session.CheckDigestA, session.CheckDigestB});
  if (auto scheme = SchemeDialCredentials(schemeCode, session.UserName, session.UserPassword)) {
    result.outcome = ConnectionCheckOutcome::Dial;
    result.credentials = std::move(*scheme);
    return result;
  }

  const ControlPost post{kIpcheckPath,
                         {{"serverip", Text(serverAddress)},
                          {"username", session.UserName},
                          {"Upassword", session.UserPassword},
                          {"checkcode", result.checkCode}},
                         kIpcheckTimeoutMs};
  const PostAnswer reply = PostToControlServerOnce(http, session, post);
  result.askedServer = true;
  // Covers both an absent answer and an empty body; presence has to be tested first, because an
  // empty optional must not be dereferenced.
  if (!reply || reply->empty()) {
    result.outcome = ConnectionCheckOutcome::NoReply;
    result.statusLabel = kIpcheckNoReplyStatus.In(localizer);
    return result;
  }

  result.credentials =
      IpcheckReplyCredentials(*reply, profile, session.UserName, session.UserPassword);
  if (result.credentials.userName.empty()) {
    result.outcome = ConnectionCheckOutcome::NoUserName;
    result.message = kIpcheckNoUserNameMessage.In(localizer);
    return result;
  }
  result.outcome = ConnectionCheckOutcome::Dial;
  return result;
}

}  // namespace dezor
