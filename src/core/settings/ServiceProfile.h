#pragma once
// The service profile: every value the client and the control server must agree
// on besides the formats themselves. The digest salts and the list token rule tie
// the login to the server's account records, the check-code salt and the three
// fixed ipcheck reply texts tie the connection check, the online-limit reply ends
// a connection, and the host names and ports say where the service lives.
//
// The built-in values below are the service's own; the reference control server
// uses them as they stand and the client may have them overridden by a machine
// setting. Derivations that use the salts are here too, so that both sides
// compute them from one definition.
#include <cstdint>

#include "core/base/Text.h"

namespace dezor {

struct ServiceProfile {
  // --- Login digests ---
  // UserDigest = Md5Hex(Md5Hex(user) + UserDigestSalt): four lowercase letters.
  Text UserDigestSalt = u"kqvd";
  // PasswordDigest = Md5Hex(Md5Hex(password) + PasswordDigestSalt): five letters.
  Text PasswordDigestSalt = u"rumbe";

  // --- Connection check ---
  // CheckDigestA = Md5Hex(UserDigest + PasswordDigest + CheckDigestSaltA);
  // CheckDigestB = Md5Hex(CheckDigestA + CheckDigestSaltB). Seven lowercase letters each.
  Text CheckDigestSaltA = u"tolvexa";
  Text CheckDigestSaltB = u"mirkosu";
  // CheckCode = Md5Hex(CheckDigestA + CheckCodeSalt + CheckDigestB): three decimal digits.
  Text CheckCodeSalt = u"583";
  // The ipcheck reply "dial with the account's own user name and password":
  // 32 lowercase letters and digits.
  Text UseAccountReply = u"4gqumey78uumw15auw4nnj4cfr1774z9";
  // Between the issued user name and the issued password: 32 lowercase hex digits.
  Text IssuedCredentialSeparator = u"04e5a08b0fbcfd9a0647c8c4d6168328";
  // Between a leading part and the issued user name (the account password is
  // used): 32 lowercase hex digits.
  Text AccountNameSeparator = u"950a026e67ed057df43b681126beab53";

  // --- Status report ---
  // The statuscheck reply that ends the connection: more computers are online
  // than the account allows. 32 lowercase hex digits.
  Text OnlineLimitReply = u"a090da9675f6f4396b411b79e914f532";

  // --- Where the service lives ---
  // Discovery: "http://" + host + ":" + port + "/sysadmin/useradmin/netcheckzelvo21.php".
  Text PrimaryDiscoveryHost = u"127.0.0.1";
  std::uint16_t PrimaryDiscoveryPort = 8000;
  Text FallbackDiscoveryHost = u"127.0.0.1";
  std::uint16_t FallbackDiscoveryPort = 7000;
  // The login window's banner page: "http://" + host + ":" + port + "/zelvoclient21/top.htm".
  Text BannerHost = u"127.0.0.1";
  std::uint16_t BannerPort = 8000;
  // The product web site (host of the purchase page "https://" + site + "/buy.html").
  Text ProductWebSite = u"www.dezor.example";
  // Where the account forms go before a login has named a control server.
  Text AccountFormHost = u"127.0.0.1";
  std::uint16_t AccountFormPort = 8000;
};

// UserDigest of a trimmed user name.
Text UserDigestFor(const ServiceProfile& profile, TextView trimmedUserName);
// PasswordDigest of a trimmed password.
Text PasswordDigestFor(const ServiceProfile& profile, TextView trimmedPassword);

// ListViewToken, the "viewstr" of the list downloads: with D1 = Md5Hex(user +
// password) and D2 = Md5Hex(D1) without its first 10 characters, the first 8
// characters of Md5Hex(D2).
Text ListViewTokenFor(TextView trimmedUserName, TextView trimmedPassword);

struct CheckDigests {
  Text A;  // CheckDigestA
  Text B;  // CheckDigestB
};
CheckDigests CheckDigestsFor(const ServiceProfile& profile, TextView userDigest,
                             TextView passwordDigest);

// CheckCode, the "checkcode" of the connection check.
Text CheckCodeFor(const ServiceProfile& profile, const CheckDigests& digests);

// "host:port" as the service's addresses are written.
Text HostAndPort(TextView host, std::uint16_t port);

}  // namespace dezor
