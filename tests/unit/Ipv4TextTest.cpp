/*
 * Checks that dotted IPv4 text and its 32-bit value convert both ways, and that malformed text
 * yields nullopt instead of a partial address.
 */
#include "core/base/Ipv4Text.h"

#include <gtest/gtest.h>

namespace dezor {
namespace {

TEST(Ipv4TextTest, DottedQuadsRoundTripInNetworkByteOrder) {
  struct Case {
    TextView text;
    std::uint32_t value;
  };
  for (const Case& c : {Case{u"0.0.0.0", 0x00000000u}, Case{u"192.168.1.1", 0x0101A8C0u},
                        Case{u"10.0.0.55", 0x3700000Au}, Case{u"255.255.255.255", 0xFFFFFFFFu}}) {
    SCOPED_TRACE(TextToUtf8(c.text));
    EXPECT_EQ(ParseIpv4(c.text), c.value);
    EXPECT_EQ(FormatIpv4(c.value), c.text);
  }
}

TEST(Ipv4TextTest, AnythingButFourNumbersUpTo255IsRefused) {
  // Range alone is not enough: 0004 is a small number, yet its four digits are refused.
  for (TextView text : {u"", u"1.2.3", u"1.2.3.4.5", u"1.2.3.256", u" 1.2.3.4", u"1.2.3.4 ",
                        u"1..3.4", u"1.2.3.", u"+1.2.3.4", u"1.2.3.0004", u"a.b.c.d"}) {
    EXPECT_EQ(ParseIpv4(text), std::nullopt) << TextToUtf8(text);
  }
}

}  // namespace
}  // namespace dezor
