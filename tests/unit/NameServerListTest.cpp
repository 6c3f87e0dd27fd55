/*
 * Checks how SplitNameServers turns a stored name server value into a list, over both separators
 * and untidy input.
 */
#include <gtest/gtest.h>

#include "core/netconfig/NameServerList.h"

namespace dezor {
namespace {

TEST(NameServerListTest, SplitsAtCommasAndBlanksAndDropsEmptyParts) {
  struct Case {
    const char16_t* value;
    std::vector<Text> servers;
  };
  // The third row mixes blanks, a tab and a doubled comma yet gives three servers; separators
  // alone give an empty list.
  const Case cases[] = {
      {u"8.8.8.8,8.8.4.4", {u"8.8.8.8", u"8.8.4.4"}},          // NameServer
      {u"192.168.1.1 192.168.1.2", {u"192.168.1.1", u"192.168.1.2"}},  // DhcpNameServer
      {u" 10.0.0.1 ,\t10.0.0.2,,10.0.0.3 ", {u"10.0.0.1", u"10.0.0.2", u"10.0.0.3"}},
      {u"114.114.114.114", {u"114.114.114.114"}},
      {u"", {}},
      {u" , ", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitNameServers(c.value), c.servers) << TextToUtf8(c.value);
  }
}

}  // namespace
}  // namespace dezor
