#pragma once
// The dial credentials of a connect: the line's scheme code either names them
// directly (the account's own, or the account name behind a scheme prefix) or
// sends the connection check (ipcheck) to the control server, whose reply says
// whether to dial with the account's credentials, with an issued user name and
// password, or with an issued user name and the account's password. The check
// code and the connection's names (phonebook entry, unique id) are formed here
// too.
#include <cstdint>
#include <optional>

#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/ports/HttpPort.h"
#include "core/protocol/AccountMessages.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"

namespace dezor {

inline constexpr char kIpcheckPath[] = "/sysadmin/useradmin/ipcheckzelvo21.php";
inline constexpr std::uint32_t kIpcheckTimeoutMs = 4000;

// The connection check got no reply: shown in the status label after the full
// disconnect ran.
inline constexpr MessageTexts kIpcheckNoReplyStatus{
    u"服务器繁忙或此时网络质量差，请更换线路或稍后再试",
    u"network quality is poor, please try connecting again or try again later"};
// The reply named no user name: a message box before the full disconnect.
inline constexpr MessageTexts kIpcheckNoUserNameMessage{
    u"无法向服务器查询线路信息，请重新尝试连接或稍后再试.",
    u"Unable to query the server line information, please try connecting again or try again "
    u"later."};

struct DialCredentials {
  Text userName;
  Text password;
  // False when the server issued the credentials.
  bool dialsWithAccountPassword = true;

  bool operator==(const DialCredentials&) const = default;
};

// The credentials a scheme code names without asking the server: "1" the
// account's own; "3" to "7" "davuravav0" + code + "\" + user name with the
// account's password. Any other code (also "2" and empty) asks the connection
// check: std::nullopt. Codes are compared literally.
std::optional<DialCredentials> SchemeDialCredentials(TextView schemeCode, TextView userName,
                                                     TextView userPassword);

// The credentials a non-empty connection-check reply gives:
//   exactly UseAccountReply                the account's user name and password;
//   name, IssuedCredentialSeparator, pw    the issued name (Base64 twice) and password
//                                          (DecodeServerCredential), issued;
//   lead, AccountNameSeparator, name       the issued name (Base64 twice) and the
//                                          account's password.
// A reply that fits none of them gives an empty user name (with the account's
// password): the caller must not dial then.
DialCredentials IpcheckReplyCredentials(TextView reply, const ServiceProfile& profile,
                                        TextView userName, TextView userPassword);

enum class ConnectionCheckOutcome {
  Dial,        // `credentials` are ready to be written into the entry
  NoReply,     // the connection check failed or answered empty: full disconnect,
               // then `statusLabel`
  NoUserName,  // the reply gave no user name: `message`, then full disconnect
};

struct ConnectionCheckResult {
  ConnectionCheckOutcome outcome = ConnectionCheckOutcome::NoReply;
  bool askedServer = false;  // the ipcheck request was sent
  DialCredentials credentials;
  Text checkCode;  // the check code the connection check sends
  Text statusLabel;
  Text message;
};

// Forms the dial credentials of the line being connected, whose decoded server
// address is `serverAddress` and whose scheme code is `schemeCode`: the check
// code of CheckDigestA and CheckDigestB; then either the scheme's own
// credentials or one ipcheck POST ("serverip", "username", "Upassword",
// "checkcode"; 4000 ms, sent once, never to the fallback). The caller records
// the credentials of every outcome but NoReply, as the entry gets them, and
// lets pending window messages run once after a sent request.
ConnectionCheckResult FormDialCredentials(HttpPort& http, const Session& session,
                                          const ServiceProfile& profile,
                                          const Localizer& localizer, TextView serverAddress,
                                          TextView schemeCode);

}  // namespace dezor
