/*
 * Turns one poll of the control server into a verdict on the running connection. The session's
 * credentials are posted, and the answer is tested first against the status words that end the
 * connection, then as a remaining-days text. The session's reminder count decides whether a
 * balloon is still allowed and goes up once one is built, so both steps together keep the limit.
 * Showing the texts is left to the caller.
 */
#include "core/protocol/AccountCheck.h"

#include <charconv>
#include <string>

#include "core/base/TextSplit.h"
#include "core/base/TextTrim.h"
#include "core/protocol/AccountMessages.h"
#include "core/protocol/EndpointVariant.h"
#include "core/protocol/FormPost.h"

namespace dezor {

namespace {

inline constexpr std::uint32_t kDatecheckTimeoutMs = 2000;

// The match is exact, so "Expire" is no status word. Null tells the caller to read the answer as a
// day count instead.
const MessageTexts* DisconnectMessage(TextView answer) {
  if (answer == u"expire") return &kExpiredMessage;
  if (answer == u"useup") return &kUsedUpMessage;
  if (answer == u"error") return &kAccountErrorMessage;
  return nullptr;
}

Text AsciiLower(TextView text) {
  Text lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

// The day count as a decimal integer (sign allowed, blanks around it ignored);
// nullopt for anything else. Counts beyond the range of long long are large,
// never few.
std::optional<long long> DayCount(TextView text) {
  const Text trimmed = Trim(text);
  std::string ascii;
  for (char16_t c : trimmed) {
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  const char* begin = ascii.data();
  const char* end = begin + ascii.size();
  // std::from_chars takes a minus sign but no plus, so a leading plus is skipped by hand.
  if (begin != end && *begin == '+') ++begin;
  long long value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Refuses an empty count and trailing text: for "3 days" parsing stops at the blank, short of
  // the end.
  if (begin == end || stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // A huge positive count becomes 4, one above the limit, so it parses but never reminds.
    return *begin == '-' ? std::nullopt : std::optional<long long>(kReminderDays + 1);
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<TrayBalloon> ExpiryReminderFor(TextView answer, const Session& session,
                                             const Localizer& localizer) {
  if (session.ExpiryReminderCount >= kMaxExpiryReminders) return std::nullopt;
  const auto parts = SplitTo5(answer, u":");
  const Text& label = parts[0];
  const Text& days = parts[1];
  const Text marker = localizer.Localize(u"剩余天数", u"remaind day");
  if (AsciiLower(label).find(AsciiLower(marker)) == Text::npos) return std::nullopt;
  const std::optional<long long> count = DayCount(days);
  // With no lower bound, 0 still reminds, as 3 does; 4 does not.
  if (!count || *count > kReminderDays) return std::nullopt;

  // The count is a decimal number, so converting the whole Chinese text leaves it as it is.
  const Text chinese = u"您的帐户剩余天数为" + days + u"天，请及时充值";
  const Text english = u"Your Account remaind day:" + days + u"day,please top up in time";
  return TrayBalloon{kExpiryReminderTitle.In(localizer), localizer.Localize(chinese, english)};
}

AccountCheckResult RunAccountCheck(HttpPort& http, Session& session, const Localizer& localizer) {
  const ControlPost post{EndpointForLanguage(kDatecheckPath, session.UiLanguage),
                         {{"UserID", session.UserName}, {"Upassword", session.UserPassword}},
                         kDatecheckTimeoutMs};
  const PostAnswer answer = PostToControlServer(http, session, post);

  AccountCheckResult result;
  // A failed request and an empty body both keep the default outcome, NoAnswer.
  if (!answer || answer->empty()) return result;

  if (const MessageTexts* message = DisconnectMessage(*answer)) {
    result.outcome = AccountCheckOutcome::Disconnect;
    result.statusLabel = kDisconnectedStatus.In(localizer);
    result.message = message->In(localizer);
    return result;
  }

  result.balloon = ExpiryReminderFor(*answer, session, localizer);
  if (result.balloon) {
    result.outcome = AccountCheckOutcome::Reminder;
    // Counted here because ExpiryReminderFor only reads the session; without this the limit would
    // never be reached.
    ++session.ExpiryReminderCount;
  } else {
    result.outcome = AccountCheckOutcome::NoChange;
  }
  return result;
}

}  // namespace dezor
