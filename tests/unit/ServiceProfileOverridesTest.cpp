/*
 * Checks how registry values under the service key replace single fields of the built-in service
 * profile. Each test puts values into a simulated registry, loads the profile and compares it with
 * a default-constructed ServiceProfile, so the tests don't repeat the built-in values. A value
 * that is malformed leaves its field as built in and has its name listed in the rejected names.
 * Two separate switches, for the simulated network and for health probing, are read from the same
 * key.
 */
#include "core/settings/ServiceProfileOverrides.h"

#include <gtest/gtest.h>

#include "platform/sim/SimRegistry.h"

namespace dezor {
namespace {

class ServiceProfileOverridesTest : public ::testing::Test {
 protected:
  SettingsKeys keys_;
  sim::SimRegistry registry_;

  // Writes under the key that ServiceSettingsKey derives from keys_, the same one whose absence
  // the first test checks after loading.
  void Set(TextView name, sim::SimValue value) {
    registry_.Set(ServiceSettingsKey(keys_), name, std::move(value));
  }
};

TEST_F(ServiceProfileOverridesTest, WithoutTheKeyTheBuiltInProfileStands) {
  const ServiceProfileRead read = LoadServiceProfile(registry_, keys_);
  const ServiceProfile builtIn;
  EXPECT_EQ(read.profile.PrimaryDiscoveryHost, builtIn.PrimaryDiscoveryHost);
  EXPECT_EQ(read.profile.PrimaryDiscoveryPort, builtIn.PrimaryDiscoveryPort);
  EXPECT_EQ(read.profile.UserDigestSalt, builtIn.UserDigestSalt);
  EXPECT_TRUE(read.rejected.empty());
  EXPECT_FALSE(registry_.KeyExists(ServiceSettingsKey(keys_)));  // reading creates nothing
}

// Ports are accepted in two forms, as an integer and as decimal text, and both end up as the same
// kind of number in the profile. Fields without a stored value, such as the fallback host and the
// password salt, must equal the built-in ones.
TEST_F(ServiceProfileOverridesTest, PresentValuesReplaceTheirFieldsOnly) {
  Set(u"primarydiscoveryhost", Text(u"control.example.net"));
  Set(u"primarydiscoveryport", std::uint32_t{18000});  // REG_DWORD
  Set(u"fallbackdiscoveryport", Text(u"17000"));       // decimal REG_SZ
  Set(u"userdigestsalt", Text(u"wxyz"));
  Set(u"onlinelimitreply", Text(u"limit reached"));

  const ServiceProfileRead read = LoadServiceProfile(registry_, keys_);
  const ServiceProfile builtIn;
  EXPECT_EQ(read.profile.PrimaryDiscoveryHost, u"control.example.net");
  EXPECT_EQ(read.profile.PrimaryDiscoveryPort, 18000);
  EXPECT_EQ(read.profile.FallbackDiscoveryPort, 17000);
  EXPECT_EQ(read.profile.UserDigestSalt, u"wxyz");
  EXPECT_EQ(read.profile.OnlineLimitReply, u"limit reached");
  EXPECT_EQ(read.profile.FallbackDiscoveryHost, builtIn.FallbackDiscoveryHost);
  EXPECT_EQ(read.profile.PasswordDigestSalt, builtIn.PasswordDigestSalt);
  EXPECT_TRUE(read.rejected.empty());
  // The digests follow the overridden salt.
  EXPECT_NE(UserDigestFor(read.profile, u"demo"), UserDigestFor(builtIn, u"demo"));
}

TEST_F(ServiceProfileOverridesTest, MalformedValuesAreIgnoredAndNamed) {
  struct Case {
    TextView name;
    sim::SimValue value;
  };
  // One reason for refusal per row: an empty host, a host with a path, a host with a port, a host
  // with a blank, a number where text belongs, port 0, port 70000 above the limit of 65535, digits
  // followed by a letter, a type that is neither text nor integer, a salt with a line break, and
  // an empty salt.
  const Case cases[] = {
      {u"bannerhost", Text(u"")},
      {u"primarydiscoveryhost", Text(u"evil.example/path")},
      {u"fallbackdiscoveryhost", Text(u"host:9000")},
      {u"accountformhost", Text(u"two words")},
      {u"productwebsite", std::uint32_t{1}},
      {u"primarydiscoveryport", std::uint32_t{0}},
      {u"fallbackdiscoveryport", Text(u"70000")},
      {u"bannerport", Text(u"80a")},
      {u"accountformport", sim::OtherTypeValue{}},
      {u"checkcodesalt", Text(u"58\n3")},
      {u"userdigestsalt", Text(u"")},
  };
  // All bad values are stored before one single load, so this also shows that a refused value
  // doesn't stop the reading of the others.
  for (const Case& c : cases) Set(c.name, c.value);

  const ServiceProfileRead read = LoadServiceProfile(registry_, keys_);
  const ServiceProfile builtIn;
  // Together with the search for each name below, the equal count rules out names listed twice and
  // names that were not set.
  EXPECT_EQ(read.rejected.size(), std::size(cases));
  for (const Case& c : cases) {
    EXPECT_NE(std::find(read.rejected.begin(), read.rejected.end(), Text(c.name)),
              read.rejected.end())
        << TextToUtf8(c.name);
  }
  EXPECT_EQ(read.profile.PrimaryDiscoveryHost, builtIn.PrimaryDiscoveryHost);
  EXPECT_EQ(read.profile.PrimaryDiscoveryPort, builtIn.PrimaryDiscoveryPort);
  EXPECT_EQ(read.profile.FallbackDiscoveryPort, builtIn.FallbackDiscoveryPort);
  EXPECT_EQ(read.profile.CheckCodeSalt, builtIn.CheckCodeSalt);
  EXPECT_EQ(read.profile.UserDigestSalt, builtIn.UserDigestSalt);
}

TEST_F(ServiceProfileOverridesTest, SimulatedNetworkOnlyForANonZeroDword) {
  EXPECT_FALSE(SimulatedNetworkRequested(registry_, keys_));
  // The type counts as well as the value: the text "1" does not switch the simulated network on.
  // Each pass overwrites the value of the one before, and with no value at all the answer is no.
  const std::pair<sim::SimValue, bool> cases[] = {
      {std::uint32_t{1}, true},
      {std::uint32_t{0}, false},
      {Text(u"1"), false},
  };
  for (const auto& [value, expected] : cases) {
    Set(kSimulatedNetworkValue, value);
    EXPECT_EQ(SimulatedNetworkRequested(registry_, keys_), expected);
  }
}


// The default is the reverse of the simulated network's: probing is on without a value, and the
// text "0" leaves it on because it is not an integer.
TEST_F(ServiceProfileOverridesTest, OnlyADwordZeroSwitchesHealthProbingOff) {
  EXPECT_TRUE(HealthProbingEnabled(registry_, keys_));
  struct Case {
    sim::SimValue value;
    bool enabled;
  };
  const Case cases[] = {{sim::SimValue(std::uint32_t{0}), false},
                        {sim::SimValue(std::uint32_t{1}), true},
                        {sim::SimValue(Text(u"0")), true}};
  for (const Case& c : cases) {
    Set(kHealthProbingValue, c.value);
    EXPECT_EQ(HealthProbingEnabled(registry_, keys_), c.enabled);
  }
}
}  // namespace
}  // namespace dezor
