/*
 * Derives the login digests as a chain of MD5 steps and joins host and port into an address. The
 * user and password digests feed CheckDigestsFor, whose two results feed CheckCodeFor. Each step
 * hashes the hex text of the one before, so the order of the parts and the letter case of the
 * digits both affect the result. Names and passwords must arrive already trimmed, as nothing here
 * trims them.
 */
#include "core/settings/ServiceProfile.h"

#include <string>

#include "core/base/Md5.h"
#include "core/base/TextNumber.h"

namespace dezor {

namespace {

Text Concat(TextView a, TextView b) {
  Text joined;
  joined.reserve(a.size() + b.size());
  joined.append(a).append(b);
  return joined;
}

}  // namespace

Text UserDigestFor(const ServiceProfile& profile, TextView trimmedUserName) {
  return Md5Hex(Concat(Md5Hex(trimmedUserName), profile.UserDigestSalt));
}

Text PasswordDigestFor(const ServiceProfile& profile, TextView trimmedPassword) {
  return Md5Hex(Concat(Md5Hex(trimmedPassword), profile.PasswordDigestSalt));
}

Text ListViewTokenFor(TextView trimmedUserName, TextView trimmedPassword) {
  const Text d1 = Md5Hex(Concat(trimmedUserName, trimmedPassword));
  // Skips the first 10 of the 32 hex digits, so the next hash runs over the remaining 22 and the
  // token is its first 8.
  const Text d2 = Md5Hex(d1).substr(10);
  return Md5Hex(d2).substr(0, 8);
}

CheckDigests CheckDigestsFor(const ServiceProfile& profile, TextView userDigest,
                             TextView passwordDigest) {
  CheckDigests digests;
  digests.A = Md5Hex(Concat(Concat(userDigest, passwordDigest), profile.CheckDigestSaltA));
  // B is built on the finished A, so A has to be computed first.
  digests.B = Md5Hex(Concat(digests.A, profile.CheckDigestSaltB));
  return digests;
}

Text CheckCodeFor(const ServiceProfile& profile, const CheckDigests& digests) {
  // The salt stands between the two digests here, not at the end as in the other steps.
  return Md5Hex(Concat(Concat(digests.A, profile.CheckCodeSalt), digests.B));
}

Text HostAndPort(TextView host, std::uint16_t port) {
  Text address(host);
  address.push_back(u':');
  address.append(DecimalText(port));
  return address;
}

}  // namespace dezor
