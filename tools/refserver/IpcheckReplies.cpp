/*
 * Turns the sections of an ini file into one answer rule per line server address and builds the
 * body of a connection-check answer from such a rule. FromIni reads the defaults first and lets
 * each address section override them; RuleFor later picks the rule by address. BuildIpcheckReply
 * puts the account name into the rule's credentials through IssuedFor, then encodes and joins them
 * as the rule's kind demands.
 */
#include "refserver/IpcheckReplies.h"

#include "core/base/Text.h"
#include "refserver/ServerEncoding.h"

namespace dezor::refserver {

namespace {

struct KindWord {
  const char* text;
  IpcheckKind kind;
};

constexpr KindWord kKinds[] = {
    {"account", IpcheckKind::Account},
    {"issue", IpcheckKind::Issue},
    {"name", IpcheckKind::Name},
    {"empty", IpcheckKind::Empty},
    {"text", IpcheckKind::Text},
    {"issue-nopassword", IpcheckKind::IssueNoPassword},
    {"name-noleading", IpcheckKind::NameNoLeading},
    {"account-newline", IpcheckKind::AccountNewline},
    {"garbage", IpcheckKind::Garbage},
};

// The leading part of a "name" reply; the client only needs it to be non-empty.
constexpr char kLeadingPart[] = "1";

// Copies the pattern piece by piece and puts the account name where each "{user}" stands:
// "vpn_{user}" with "anna" gives "vpn_anna". Inserted names are not searched again, so a name that
// itself contains "{user}" cannot make the loop run on.
std::string ReplaceUser(std::string_view pattern, std::string_view accountName) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = pattern.find("{user}", start);
    out.append(pattern.substr(start, at == std::string_view::npos ? pattern.npos : at - start));
    if (at == std::string_view::npos) break;
    out.append(accountName);
    // 6 is the length of "{user}"; the two must change together.
    start = at + 6;
  }
  return out;
}

// Starts from a copy of the base rule, so a section only has to name what differs from it.
IpcheckRule ParseRule(const IniFile& file, const IniSection& section, const IpcheckRule& base) {
  IpcheckRule rule = base;
  const std::string reply = section.Get("reply");
  if (!reply.empty()) {
    bool known = false;
    for (const KindWord& word : kKinds) {
      if (EqualsIgnoreCase(reply, word.text)) {
        rule.kind = word.kind;
        known = true;
      }
    }
    if (!known) file.Fail(section.line, "unknown reply kind \"" + reply + "\"");
  }
  rule.user = section.Get("user", rule.user);
  rule.password = section.Get("password", rule.password);
  rule.text = section.Get("text", rule.text);
  return rule;
}

}  // namespace

IpcheckReplies IpcheckReplies::FromIni(const IniFile& file) {
  IpcheckReplies replies;
  // The defaults need a pass of their own: address sections copy them, and [default] may stand
  // anywhere in the file.
  for (const IniSection& section : file.sections) {
    if (EqualsIgnoreCase(section.name, "default")) {
      replies.default_ = ParseRule(file, section, IpcheckRule{});
    }
  }
  for (const IniSection& section : file.sections) {
    if (section.name.empty() || EqualsIgnoreCase(section.name, "default")) continue;
    // Assignment means that a later section with the same name replaces the earlier rule.
    replies.rules_[section.name] = ParseRule(file, section, replies.default_);
  }
  return replies;
}

// The reference points into this object, so it must not outlive it. Addresses are compared as
// plain text.
const IpcheckRule& IpcheckReplies::RuleFor(std::string_view serverIp) const {
  const auto found = rules_.find(serverIp);
  return found != rules_.end() ? found->second : default_;
}

IssuedCredentials IssuedFor(const IpcheckRule& rule, std::string_view accountName) {
  return {ReplaceUser(rule.user, accountName), ReplaceUser(rule.password, accountName)};
}

std::string BuildIpcheckReply(const IpcheckRule& rule, const ServiceProfile& profile,
                              std::string_view accountName) {
  const IssuedCredentials issued = IssuedFor(rule, accountName);
  const std::string useAccount = TextToUtf8(profile.UseAccountReply);
  const std::string issuedSeparator = TextToUtf8(profile.IssuedCredentialSeparator);
  const std::string nameSeparator = TextToUtf8(profile.AccountNameSeparator);
  switch (rule.kind) {
    case IpcheckKind::Account:
      return useAccount;
    case IpcheckKind::Issue:
      return EncodeTwice(issued.user) + issuedSeparator + EncodeServerCredential(issued.password);
    case IpcheckKind::Name:
      return kLeadingPart + nameSeparator + EncodeTwice(issued.user);
    case IpcheckKind::Empty:
      return {};
    case IpcheckKind::Text:
      // Sent as configured: "{user}" is not replaced here and nothing is encoded.
      return rule.text;
    case IpcheckKind::IssueNoPassword:
      return EncodeTwice(issued.user) + issuedSeparator;
    case IpcheckKind::NameNoLeading:
      return nameSeparator + EncodeTwice(issued.user);
    case IpcheckKind::AccountNewline:
      return useAccount + "\r\n";
    case IpcheckKind::Garbage:
      return "no line information for this address";
  }
  return {};
}

}  // namespace dezor::refserver
