// The main window's buttons that are never shown: the game routes installed
// and deleted as the list stands, and the adapter report one message box per
// line.
#include <gtest/gtest.h>

#include "core/base/Ipv4Text.h"
#include "core/ui/MainWindowModel.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

std::uint32_t Ip(TextView dotted) { return ParseIpv4(dotted).value_or(0); }

TEST(HiddenDiagnosticsTest, RouteButtonsReachTheGameRoutesAndTheAdapterButtonShowsTheReport) {
  test::UiTestBench b;
  test::MainWindowTestParts parts{b.loop};
  MainWindowModel main{b.context, parts.Parts(), parts.Connection(), parts.IpChange()};
  b.services.adapters = {
      {u"{4D36E972-E325-11CE-BFC1-08002BE10318}", 11, Ip(u"192.168.1.1"),
       {{Ip(u"192.168.1.100"), Ip(u"255.255.255.0")}, {Ip(u"10.0.0.5"), Ip(u"255.0.0.0")}}},
      {u"{2B7C9A10-5E3F-4C21-8D6A-000000000014}", 65540, 0, {}},
  };

  main.sButton1Click();
  main.sButton2Click();
  main.sButton3Click();

  EXPECT_EQ(b.log, (test::CallLog{"AddGameRoutes", "DeleteGameRoutes", "ReadAdapters"}));
  EXPECT_EQ(b.prompt.Texts(),
            (std::vector<Text>{u"{4D36E972-E325-11CE-BFC1-08002BE10318}", u"0000000B",
                               u"192.168.1.100/255.255.255.0, 10.0.0.5/255.0.0.0", u"",
                               u"{2B7C9A10-5E3F-4C21-8D6A-000000000014}", u"00010004", u""}));
  EXPECT_EQ(b.prompt.requests.front().icon, PromptIcon::None);
}

}  // namespace
}  // namespace dezor
