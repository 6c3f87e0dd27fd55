/*
 * Pins the texts and settings of the two latency tests: the delay shown by the batch test, its
 * label for a failure, and the output line of the single test. The functions are called directly
 * with chosen round trips and results, so nothing is sent.
 */
#include <gtest/gtest.h>

#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/latency/DelayText.h"
#include "core/latency/EchoProfiles.h"
#include "core/latency/SingleTestLines.h"
#include "core/session/Session.h"

namespace dezor {
namespace {

TEST(LatencyTextsTest, BatchDelayIsNineTenthsOfTheRoundTripTruncated) {
  struct Case {
    std::uint32_t roundTripMs;
    Text shown;
  };
  // The fraction is cut off, not rounded: 333 gives 299.7 and shows 299. The last case is the
  // largest 32-bit value, for which a 32-bit product with 9 would already wrap.
  const Case cases[] = {
      {100, u"90"}, {1, u"0"}, {0, u"0"}, {9, u"8"}, {10, u"9"},
      {70, u"63"},  {333, u"299"}, {3999, u"3599"}, {4294967295u, u"3865470565"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roundTripMs);
    EXPECT_EQ(DelayFromRoundTrip(c.roundTripMs), c.shown);
  }
}

TEST(LatencyTextsTest, FailureLabelPerLanguage) {
  Session session;
  ChineseConverter converter;
  // Created once, before the language changes, so the label has to follow the session's language
  // at the time of each call.
  const Localizer localizer(session, converter);
  for (const auto& [language, label] : {std::pair<int, Text>{0, u"禁ping"}, {1, u"禁ping"},
                                        {2, u"Unknown"}, {3, u"禁ping"}}) {
    session.UiLanguage = language;
    EXPECT_EQ(BatchFailureLabel(localizer), label) << language;
  }
}

TEST(LatencyTextsTest, EchoSettingsOfTheTwoTests) {
  // The inner parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(kBatchEcho, (EchoSettings{56, 64, 4000}));
  EXPECT_EQ(kSingleLineEcho.payloadBytes, 32);
  EXPECT_EQ(kSingleLineEcho.timeoutMs, 1000u);
}

TEST(LatencyTextsTest, SingleTestLines) {
  struct Case {
    const char* name;
    Text lineBox;
    EchoResult result;
    std::optional<Text> line;
  };
  // A reply of 0 ms is shown as below 1 ms, and one that reaches the 1000 ms limit counts as timed
  // out, so 999 is the largest time printed. The label ends at the first comma of the line box
  // text. An unreachable host reads like a time-out, while an unresolved name or a failed send
  // gives no line at all.
  const Case cases[] = {
      {"zero", u"上海01", {EchoStatus::Reply, 0, 0}, u"上海01:  time<1 ms"},
      {"35 ms", u"上海01", {EchoStatus::Reply, 35, 35}, u"上海01:  time=35 ms"},
      {"999 ms", u"上海01", {EchoStatus::Reply, 999, 999}, u"上海01:  time=999 ms"},
      {"1000 ms", u"上海01", {EchoStatus::Reply, 1000, 1000}, u"Request timed out."},
      {"comma", u"广州,电信", {EchoStatus::Reply, 12, 12}, u"广州:  time=12 ms"},
      {"time-out", u"x", {EchoStatus::TimedOut, 0, 1000}, u"Request timed out."},
      {"early time-out", u"x", {EchoStatus::TimedOut, 0, 3}, u"Request timed out."},
      {"unreachable", u"x", {EchoStatus::Unreachable, 0, 2}, u"Request timed out."},
      {"no such name", u"x", {EchoStatus::Unresolved, 0, 0}, std::nullopt},
      {"cannot send", u"x", {EchoStatus::Failed, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SingleTestLineFor(SingleTestLabel(c.lineBox), c.result, kSingleLineEcho), c.line);
  }
}

}  // namespace
}  // namespace dezor
