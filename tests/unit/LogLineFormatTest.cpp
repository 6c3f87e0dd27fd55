// The diagnostics log's line format: time stamp, level word, area, message in
// UTF-8, one line per event whatever the message holds.
#include <gtest/gtest.h>

#include "core/diagnostics/LogLineFormat.h"

namespace dezor {
namespace {

// Fields of one digit and 41 milliseconds make the zero padding visible: 9, 5, 2 and 41 must print
// as 09:05:02.041.
constexpr LogTime kTime{2026, 3, 7, 9, 5, 2, 41};

TEST(LogLineFormatTest, StampLevelAreaAndMessageInUtf8) {
  struct Case {
    LogLevel level;
    const char* area;
    TextView message;
    std::string expected;
  };
  // INFO and WARN are padded with a second space, so the area starts in the same column as after
  // ERROR.
  const Case cases[] = {
      {LogLevel::Info, "login", u"accepted", "2026-03-07 09:05:02.041 INFO  login: accepted\r\n"},
      {LogLevel::Warning, "http", u"timeout", "2026-03-07 09:05:02.041 WARN  http: timeout\r\n"},
      {LogLevel::Error, "window", u"失败 x", "2026-03-07 09:05:02.041 ERROR window: \xE5\xA4\xB1\xE8\xB4\xA5 x\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatLogLine(kTime, c.level, c.area, c.message), c.expected) << c.area;
  }
}

TEST(LogLineFormatTest, LineBreaksAndControlCharactersCannotStartAnotherLine) {
  // Every such character becomes one space: the carriage return and line feed give two, and the
  // delete character leaves the space before the line end.
  const std::string line =
      FormatLogLine(kTime, LogLevel::Info, "lists", u"a\r\nb\tc\u2028d\u0085e\x7f");
  EXPECT_EQ(line, "2026-03-07 09:05:02.041 INFO  lists: a  b c d e \r\n");
}

TEST(LogLineFormatTest, LongMessagesAreCutAndUnpairedSurrogatesReplaced) {
  // Being 50 units over the limit, the text keeps exactly the limit; the three dots come on top of
  // it.
  const Text longMessage(kMaxLogMessageUnits + 50, u'x');
  const std::string line = FormatLogLine(kTime, LogLevel::Info, "a", longMessage);
  const std::string prefix = "2026-03-07 09:05:02.041 INFO  a: ";
  EXPECT_EQ(line, prefix + std::string(kMaxLogMessageUnits, 'x') + "...\r\n");

  const Text broken{u'a', char16_t(0xD800), u'b'};
  // The literal is split because the b would otherwise be read as part of the hex escape before
  // it.
  EXPECT_EQ(FormatLogLine(kTime, LogLevel::Info, "a", broken), prefix + "a\xEF\xBF\xBD" "b\r\n");
}

}  // namespace
}  // namespace dezor
