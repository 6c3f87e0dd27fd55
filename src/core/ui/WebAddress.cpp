/*
 * Decides whether an address may be opened and passes on only those that qualify. Both opening
 * functions ask IsOpenableWebAddress first, so a refused address reaches neither the shell nor the
 * browser.
 */
#include "core/ui/WebAddress.h"

#include <array>

namespace dezor {

namespace {

constexpr std::array<TextView, 2> kWebSchemes = {u"http://", u"https://"};

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

bool StartsWithIgnoringCase(TextView text, TextView prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Only the text is lowered, so prefixes must be given in lower case.
    if (AsciiLower(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool IsForbiddenCharacter(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == u'"';
}

// The host of an authority "user@host:port".
TextView HostOf(TextView authority) {
  // The last "@" counts: "a:b@host:80" leaves "host:80", and the cut at the colon gives "host".
  const std::size_t at = authority.rfind(u'@');
  if (at != TextView::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == u'[') {  // "[v6 address]:port"
    const std::size_t close = authority.find(u']');
    // "[::1]:80" gives "::1"; without the closing bracket the host is empty and the address is
    // refused.
    return close == TextView::npos ? TextView() : authority.substr(1, close - 1);
  }
  return authority.substr(0, authority.find(u':'));
}

}  // namespace

bool IsOpenableWebAddress(TextView address) {
  for (const char16_t c : address) {
    if (IsForbiddenCharacter(c)) return false;
  }
  for (const TextView scheme : kWebSchemes) {
    if (!StartsWithIgnoringCase(address, scheme)) continue;
    const TextView rest = address.substr(scheme.size());
    const TextView authority = rest.substr(0, rest.find_first_of(u"/?#\\"));
    return !HostOf(authority).empty();
  }
  return false;
}

bool OpenWebAddress(ShellPort& shell, TextView address) {
  return IsOpenableWebAddress(address) && shell.OpenAddress(address);
}

bool NavigateToWebAddress(Browser& browser, TextView address) {
  if (!IsOpenableWebAddress(address)) return false;
  browser.Navigate(Text(address));
  return true;
}

}  // namespace dezor
