// The Linux pinger against this machine's own kernel (loopback). Delays and
// silence are checked against the ICMP responder in icmp/.
#include <gtest/gtest.h>

#include "core/latency/EchoProfiles.h"
#include "platform/native/IcmpSocketPinger.h"

namespace dezor::native {
namespace {

TEST(IcmpSocketPingerTest, LoopbackAnswersByAddressAndByName) {
  IcmpSocketPinger pinger;
  for (const TextView host : {TextView(u"127.0.0.1"), TextView(u"localhost")}) {
    SCOPED_TRACE(TextToUtf8(host));
    for (const EchoSettings& settings : {kBatchEcho, kSingleLineEcho}) {
      const EchoResult result = pinger.Echo(host, settings);
      EXPECT_EQ(result.status, EchoStatus::Reply);
      EXPECT_LT(result.roundTripMs, settings.timeoutMs);
    }
  }
}

TEST(IcmpSocketPingerTest, NamesThatCannotResolveAreReportedWithoutSending) {
  IcmpSocketPinger pinger;
  for (const TextView host : {TextView(u""), TextView(u"线路一"), TextView(u"a\0b", 3)}) {
    EXPECT_EQ(pinger.Echo(host, kSingleLineEcho).status, EchoStatus::Unresolved);
  }
}

}  // namespace
}  // namespace dezor::native
