// The connection's option mirrors as the program loads them at start: from the
// user key, each block whole or not at all.
#include <utility>
#include <vector>

#include "core/settings/ConnectionOptionMirrors.h"
#include "unit/SettingsStoreFixture.h"

namespace dezor {
namespace {

struct Mirrors {
  Text redialEnabled;
  Text redialSeconds;
  Text minimizeOnConnect;
  Text stopLocalNetwork;

  bool operator==(const Mirrors&) const = default;
};

TEST(ConnectionOptionMirrorsTest, EachBlockOfStoredOptionsSetsItsMirrorsWholeOrNotAtAll) {
  struct Case {
    const char* name;
    std::vector<std::pair<Text, sim::SimValue>> stored;
    Mirrors expected;
  };
  const Case cases[] = {
      {"fresh installation: no redial, minimize on", {}, {u"1", u"before", u"2", u"1"}},
      {"redial on with its interval",
       {{u"redialcheck", Flag(1)}, {u"redialtime", Str(u"45")}},
       {u"2", u"45", u"2", u"1"}},
      {"redial off keeps the interval mirror",
       {{u"redialcheck", Flag(0)}, {u"redialtime", Str(u"45")}},
       {u"1", u"before", u"2", u"1"}},
      {"redial on without a stored interval: an empty one",
       {{u"redialcheck", Flag(1)}},
       {u"2", u"", u"2", u"1"}},
      {"a redial flag stored as text: its block is not read whole",
       {{u"redialcheck", Str(u"1")}, {u"redialtime", Str(u"45")}},
       {u"before", u"before", u"2", u"1"}},
      {"minimize off, stop-local on",
       {{u"taskmincheck", Flag(0)}, {u"stoplocalcheck", Flag(1)}},
       {u"1", u"before", u"1", u"2"}},
      {"a flag stored as text: its block is not read whole",
       {{u"taskmincheck", Str(u"yes")}},
       {u"1", u"before", u"before", u"before"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsKeys keys;
    sim::SimRegistry registry;
    sim::SimDataProtection protection{"alice"};
    SettingsStore store{registry, protection};
    for (const auto& [name, value] : c.stored) registry.Set(keys.user, name, value);
    Session session;
    session.RedialEnabled = session.RedialSeconds = u"before";
    session.MinimizeOnConnect = session.StopLocalNetwork = u"before";

    ApplyConnectionOptionMirrors(store.LoadOptions(), session);

    EXPECT_EQ((Mirrors{session.RedialEnabled, session.RedialSeconds, session.MinimizeOnConnect,
                       session.StopLocalNetwork}),
              c.expected);
  }
}

}  // namespace
}  // namespace dezor
