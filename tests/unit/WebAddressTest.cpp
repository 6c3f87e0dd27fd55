/*
 * Checks which strings count as web addresses that may be opened. A table first tries the
 * predicate alone, with accepted and refused spellings side by side. The second test sends three
 * addresses through the opening function with a shell that only records, so no browser starts and
 * a refusal shows as a missing entry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ui/WebAddress.h"

namespace dezor {
namespace {

class RecordingShellForAddresses : public ShellPort {
 public:
  bool OpenAddress(TextView address) override {
    opened.emplace_back(address);
    return true;
  }
  std::vector<Text> opened;
};

TEST(WebAddressTest, OnlyWebAddressesWithAHostQualify) {
  struct Case {
    const char16_t* address;
    bool openable;
  };
  const Case cases[] = {
      {u"http://update.example/setup.exe", true},
      {u"https://www.dezor.example/buy.html", true},
      {u"HTTP://10.0.0.1:8000/rtclient/help.htm", true},
      {u"HtTpS://host", true},
      {u"http://user@host/page", true},
      {u"http://[2001:db8::1]:8080/x", true},
      {u"http://host/setup v2.exe", true},  // a space is part of a web path
      {u"", false},
      {u"http://", false},
      {u"https:///path", false},
      {u"http://:8000/page", false},
      {u"http://user@/page", false},
      {u"http://[]/page", false},
      {u"http:\\\\host\\page", false},
      {u"http:host", false},
      {u"file:///C:/Windows/System32/calc.exe", false},
      {u"C:\\Windows\\System32\\cmd.exe", false},
      {u"\\\\server\\share\\tool.exe", false},
      {u"javascript:alert(1)", false},
      {u"mailto:support@dezor.example", false},
      {u"ftp://files.example/setup.exe", false},
      {u" http://host/", false},
      {u"http://host/\r\nsecond line", false},
      {u"http://host/\tpage", false},
      {u"http://host/page\x7f", false},
      {u"http://host/page\x85", false},
      {u"http://host/\" --load-extension=evil", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOpenableWebAddress(c.address), c.openable) << TextToUtf8(c.address);
  }
}

TEST(WebAddressTest, OpensThroughTheShellOnlyWhatQualifies) {
  RecordingShellForAddresses shell;
  EXPECT_TRUE(OpenWebAddress(shell, u"http://host/a"));
  EXPECT_FALSE(OpenWebAddress(shell, u"file:///etc/passwd"));
  EXPECT_FALSE(OpenWebAddress(shell, u""));
  // Comparing the whole list shows that the two refused addresses never reached the shell.
  EXPECT_EQ(shell.opened, std::vector<Text>{u"http://host/a"});
}

}  // namespace
}  // namespace dezor
