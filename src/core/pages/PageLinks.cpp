/*
 * Turns an href into an absolute web address, or into nothing. ResolvePageLink cleans the href,
 * returns an absolute one as it then stands, and otherwise fills in what the reference leaves out
 * from the page's address. IsHttpAddress guards both ends: it admits the page address before Split
 * takes it apart, and it checks the joined result. AddressParts only holds views, so the page
 * address must outlive it.
 */
#include "core/pages/PageLinks.h"

#include <vector>

namespace dezor {

namespace {

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// `prefix` must already be in lower case: only the characters of `text` are lowered.
bool StartsWithIgnoringCase(TextView text, TextView prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Browsers drop tabs and line breaks anywhere in an address, and blanks and
// control characters at its ends.
Text CleanHref(TextView href) {
  Text cleaned;
  for (const char16_t c : href) {
    if (c != u'\t' && c != u'\n' && c != u'\r') cleaned.push_back(c);
  }
  std::size_t begin = 0;
  std::size_t end = cleaned.size();
  while (begin < end && cleaned[begin] <= u' ') ++begin;
  while (end > begin && cleaned[end - 1] <= u' ') --end;
  return cleaned.substr(begin, end - begin);
}

// The scheme of an address ("http" of "http://x"), empty when it has none: a
// letter, then letters, digits, "+", "-" or ".", then ":".
TextView SchemeOf(TextView address) {
  if (address.empty() || !IsAsciiLetter(address.front())) return {};
  for (std::size_t i = 1; i < address.size(); ++i) {
    const char16_t c = address[i];
    if (c == u':') return address.substr(0, i);
    // A "/", "?" or "#" before the first ":" ends the search, so "a/b:c" counts as a relative
    // path.
    if (!IsAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') {
      return {};
    }
  }
  return {};
}

struct AddressParts {
  TextView origin;  // "http://host:port"
  TextView path;    // "/dir/page.htm", possibly empty
  TextView query;   // "?a=1", possibly empty
};

AddressParts Split(TextView address) {
  AddressParts parts;
  const std::size_t authority = address.find(u"//") + 2;
  const std::size_t pathStart = address.find_first_of(u"/?#", authority);
  parts.origin = address.substr(0, pathStart);
  if (pathStart == TextView::npos) return parts;
  TextView rest = WithoutFragment(address.substr(pathStart));
  const std::size_t queryStart = rest.find(u'?');
  parts.path = rest.substr(0, queryStart);
  if (queryStart != TextView::npos) parts.query = rest.substr(queryStart);
  return parts;
}

// The path with its "." and ".." segments applied (RFC 3986, 5.2.4).
Text RemoveDotSegments(TextView path) {
  std::vector<TextView> segments;
  std::size_t p = 1;  // after the leading "/"
  bool trailingSlash = false;
  // The "<=" lets a path ending in "/" yield one last empty segment, which keeps that slash: "/a/"
  // stays "/a/".
  while (p <= path.size()) {
    const std::size_t slash = path.find(u'/', p);
    const TextView segment =
        path.substr(p, slash == TextView::npos ? TextView::npos : slash - p);
    const bool last = slash == TextView::npos;
    if (segment == u"..") {
      // A ".." above the root is dropped. "/a/b/../c" pops "b" and gives "/a/c"; "/a/b/.." ends on
      // the ".." and gives "/a/".
      if (!segments.empty()) segments.pop_back();
      trailingSlash = true;
    } else if (segment == u".") {
      trailingSlash = true;
    } else {
      segments.push_back(segment);
      trailingSlash = false;
    }
    if (last) break;
    p = slash + 1;
  }
  Text out;
  for (const TextView segment : segments) {
    out += u'/';
    out += segment;
  }
  if (trailingSlash || out.empty()) out += u'/';
  return out;
}

// Splits a relative reference into its path part and the rest ("?..." or
// "#..." onwards).
std::pair<TextView, TextView> PathAndRest(TextView reference) {
  const std::size_t end = reference.find_first_of(u"?#");
  if (end == TextView::npos) return {reference, {}};
  return {reference.substr(0, end), reference.substr(end)};
}

}  // namespace

bool IsHttpAddress(TextView address) {
  for (const TextView scheme : {TextView(u"http://"), TextView(u"https://")}) {
    if (!StartsWithIgnoringCase(address, scheme)) continue;
    const TextView rest = address.substr(scheme.size());
    TextView authority = rest.substr(0, rest.find_first_of(u"/?#\\"));
    const std::size_t at = authority.rfind(u'@');
    if (at != TextView::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority.front() != u':';
  }
  return false;
}

TextView WithoutFragment(TextView address) { return address.substr(0, address.find(u'#')); }

std::optional<Text> ResolvePageLink(TextView pageAddress, TextView href) {
  const Text reference = CleanHref(href);
  if (reference.empty()) return std::nullopt;

  if (!SchemeOf(reference).empty()) {
    if (!IsHttpAddress(reference)) return std::nullopt;
    return reference;
  }
  if (!IsHttpAddress(pageAddress)) return std::nullopt;
  const AddressParts page = Split(pageAddress);
  const TextView pageScheme = pageAddress.substr(0, pageAddress.find(u':'));

  Text resolved;
  // Must be tested before the path branch: "//host/x" also starts with "/" and would be joined to
  // the page's own host.
  if (reference.starts_with(u"//")) {
    resolved = Text(pageScheme) + u":" + reference;
  } else if (reference.front() == u'#') {
    resolved = Text(WithoutFragment(pageAddress)) + reference;
  } else if (reference.front() == u'?') {
    resolved = Text(page.origin) + Text(page.path.empty() ? u"/" : page.path) + reference;
  } else {
    // Only the path part goes through RemoveDotSegments, so dots and slashes in a query or
    // fragment stay as written.
    const auto [path, rest] = PathAndRest(reference);
    Text merged;
    if (path.starts_with(u"/")) {
      merged = Text(path);
    } else {
      const TextView base = page.path.empty() ? TextView(u"/") : page.path;
      // Keeps the page's directory up to its last "/": "/a/b.htm" with "../x" merges to "/a/../x",
      // which then becomes "/x".
      merged = Text(base.substr(0, base.rfind(u'/') + 1)) + Text(path);
    }
    resolved = Text(page.origin) + RemoveDotSegments(merged) + Text(rest);
  }
  if (!IsHttpAddress(resolved)) return std::nullopt;
  return resolved;
}

}  // namespace dezor
