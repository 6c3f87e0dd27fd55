/*
 * Checks how a mode, a UI language and the game-only choice become the properties of a RAS
 * phone-book entry, and how an editor writes those properties and the credentials into a simulated
 * RAS. Whole property sets are compared, so a field that changes by accident fails a test just as
 * a field that should have changed and did not. The editor keeps properties, user name and
 * password between calls: the entry has to be written before its credentials, and going back to
 * the defaults clears all three.
 */
#include <gtest/gtest.h>

#include "core/l10n/ChineseConverter.h"
#include "core/vpn/RasEntryEditor.h"
#include "core/vpn/RasEntrySettings.h"
#include "platform/sim/SimRas.h"
#include "platform/sim/VirtualEventLoop.h"

namespace dezor {
namespace {

using sim::SimRas;

// The PPP defaults, written out.
RasEntryProperties PppDefaults() {
  RasEntryProperties props;
  props.deviceType = u"vpn";
  props.deviceName = u"";
  props.vpnStrategy = RasVpnStrategy::PptpFirst;
  props.localPhoneNumber = u"";
  props.ipHeaderCompression = true;
  props.remoteDefaultGateway = true;
  props.previewUserPw = false;
  props.previewPhoneNumber = false;
  props.requireDataEncryption = false;
  props.encryptionType = RasEncryption::Optional;
  props.promoteAlternates = false;
  props.headerCompression = true;
  props.requirePap = false;
  props.requireEncryptedPassword = false;
  props.requireChap = false;
  props.requireMsChap = false;
  props.requireMsChap2 = false;
  props.softwareCompression = false;
  props.custom = false;
  return props;
}

TEST(RasEntrySettingsTest, EntryByModeLanguageAndGameOnlyMode) {
  struct Case {
    VpnMode mode;
    int uiLanguage;
    const char16_t* deviceName;
    RasVpnStrategy strategy;
  };
  // Language 2 alone gives the English device name; 1, 3 and the unlisted value 0 give the Chinese
  // one. Language 3 reads the same as 1 here because the converter has no system mapping and
  // leaves these characters as they are.
  const Case cases[] = {
      {VpnMode::Pptp, 1, u"WAN 微型端口 (PPTP)", RasVpnStrategy::PptpFirst},
      {VpnMode::Pptp, 2, u"WAN Miniport (PPTP)", RasVpnStrategy::PptpFirst},
      {VpnMode::Pptp, 3, u"WAN 微型端口 (PPTP)", RasVpnStrategy::PptpFirst},
      {VpnMode::Pptp, 0, u"WAN 微型端口 (PPTP)", RasVpnStrategy::PptpFirst},
      {VpnMode::L2tp, 1, u"WAN 微型端口 (L2TP)", RasVpnStrategy::L2tpOnly},
      {VpnMode::L2tp, 2, u"WAN Miniport (L2TP)", RasVpnStrategy::L2tpOnly},
      {VpnMode::L2tp, 3, u"WAN 微型端口 (L2TP)", RasVpnStrategy::L2tpOnly},
  };
  const ChineseConverter converter;
  for (const Case& c : cases) {
    for (const bool gameOnly : {false, true}) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " language "
                                      << c.uiLanguage << " game-only " << gameOnly);
      RasEntryProperties expected = PppDefaults();
      expected.deviceName = c.deviceName;
      expected.vpnStrategy = c.strategy;
      expected.localPhoneNumber = u"vpn3.example.net";
      expected.previewUserPw = true;
      expected.previewPhoneNumber = true;
      expected.requireDataEncryption = true;
      expected.requirePap = true;
      expected.requireEncryptedPassword = true;
      expected.requireChap = true;
      expected.requireMsChap = true;
      expected.requireMsChap2 = true;
      // The one field that follows the game-only flag: without the remote default gateway, traffic
      // outside the listed routes stays on the local connection. Each other expected field is the
      // same for both values of the flag.
      expected.remoteDefaultGateway = !gameOnly;
      expected.softwareCompression = true;
      expected.custom = true;
      EXPECT_EQ(EngineEntryProperties(c.mode, c.uiLanguage, gameOnly, u"vpn3.example.net", converter),
                expected);
    }
  }
}

TEST(RasEntrySettingsTest, TraditionalDeviceNameGoesThroughTheConversion) {
  // A system mapping that marks what it converted, so the test sees the call.
  class MarkingMap : public LocaleMapPort {
   public:
    std::optional<Text> MapToTraditional(TextView text) override {
      Text mapped(text);
      for (char16_t& c : mapped) {
        // This character differs from what the plain table conversion gives for the same name, so
        // finding it in the result proves that the text went through this map.
        if (c == u'端') c = u'耑';
      }
      return ChineseConverter::TableToTraditional(mapped);
    }
    std::optional<Text> MapToSimplified(TextView text) override {
      return ChineseConverter::TableToSimplified(text);
    }
  } map;
  const ChineseConverter converter(&map);
  // Checked first, because the marked character below can only appear if the converter accepted
  // the map.
  ASSERT_TRUE(converter.UsesSystemToTraditional());
  EXPECT_EQ(VpnDeviceName(VpnMode::Pptp, 3, converter), u"WAN 微型耑口 (PPTP)");
  // The same converter leaves language 1 unmarked: the conversion depends on the language, not on
  // a map being present.
  EXPECT_EQ(VpnDeviceName(VpnMode::L2tp, 1, converter), u"WAN 微型端口 (L2TP)");
}

TEST(RasEntryEditorTest, WritesTheEntryAndItsCredentialsAndResetsToDefaults) {
  sim::VirtualEventLoop loop;
  SimRas ras(loop);
  RasEntryEditor editor(ras);
  const ChineseConverter converter;

  editor.PPPDefault();
  EXPECT_EQ(editor.Properties, PppDefaults());
  editor.Properties = EngineEntryProperties(VpnMode::L2tp, 2, true, u"10.1.2.3", converter);
  editor.UserName = u"davuravav05\\abc";
  editor.Password = u"pw";

  // Credentials need the entry.
  EXPECT_EQ(editor.PutDialProps(u"1215945"), SimRas::kEntryNotFound);
  // The status text follows the last call: the failure leaves its error text here, and the
  // successful writes below leave it empty again.
  EXPECT_EQ(editor.StatusStr(), ras.ErrorText(SimRas::kEntryNotFound));
  ASSERT_EQ(editor.PutAllEntryProps(u"1215945"), 0u);
  ASSERT_EQ(editor.PutDialProps(u"1215945"), 0u);
  EXPECT_TRUE(editor.StatusStr().empty());
  // The part before the backslash stays inside the user name; it is not split off, and the third
  // credential field stays empty.
  EXPECT_EQ(ras.FindEntry(u"1215945"),
            (SimRas::Entry{editor.Properties, RasDialCredentials{u"davuravav05\\abc", u"pw", u""}}));

  editor.PPPDefault();
  EXPECT_EQ(editor.Properties, PppDefaults());
  EXPECT_TRUE(editor.UserName.empty());
  EXPECT_TRUE(editor.Password.empty());

  // The scripted fault makes the simulated write return 87, and the editor has to hand back that
  // code unchanged. A new entry name is used so that the entry written above cannot hide a partial
  // write.
  ras.faults.setEntryProperties = 87;
  EXPECT_EQ(editor.PutAllEntryProps(u"1215946"), 87u);
  EXPECT_EQ(editor.StatusStr(), ras.ErrorText(87));
  EXPECT_FALSE(ras.FindEntry(u"1215946"));
}

}  // namespace
}  // namespace dezor
