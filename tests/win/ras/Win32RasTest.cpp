// The RAS adapter against the stand-in rasapi32.dll beside this program: what
// the library receives (entries, credentials, dials, in the ANSI code page of a
// Chinese system), the asynchronous dial's notifications on the main thread
// (also the error of a dial reported after its hang-up), failures, drops,
// hang-up, queries, and a missing library or function.
#include <gtest/gtest.h>
#include <windows.h>

#include <ras.h>
#include <raserror.h>
#include <shlobj.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ports/EventLoop.h"
#include "core/vpn/RasConnection.h"
#include "platform/win32/RasDialRelay.h"
#include "platform/win32/Win32EventLoop.h"
#include "platform/win32/Win32Ras.h"
#include "rasapi32-standin/StandinControl.h"

namespace dezor::win32 {
namespace {

// Returns the folder without a trailing separator, so callers add their own before a file name.
std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/"));
}

// Leads to kernel32.dll, a library that loads but exports no RAS functions, for the
// missing-function case.
std::wstring SystemFolder() {
  wchar_t path[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(path, MAX_PATH);
  return std::wstring(path, length);
}

// The all-users phonebook as the RAS library must receive it.
std::string ExpectedPhonebook() {
  // Asks through the ANSI call, because the RAS functions under test take the path as narrow text
  // and the comparison is byte for byte. The check is an EXPECT since an ASSERT cannot be used in
  // a function that returns a value.
  char folder[MAX_PATH] = {};
  EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder),
            S_OK);
  return std::string(folder) + "\\Microsoft\\Network\\Connections\\Pbk\\rasphone.pbk";
}

// The properties the connection engine writes for a line.
RasEntryProperties EngineEntry(Text device, RasVpnStrategy strategy, bool gameOnly) {
  // The switches set here correspond to `kEngineOptions` in the entry test, so a change on one
  // side needs the same change on the other. Only the device, the strategy and the gateway vary
  // between callers.
  RasEntryProperties props;
  props.deviceName = std::move(device);
  props.vpnStrategy = strategy;
  props.localPhoneNumber = u"203.0.113.7";
  props.previewUserPw = true;
  props.previewPhoneNumber = true;
  props.requireDataEncryption = true;
  props.encryptionType = RasEncryption::Optional;
  props.promoteAlternates = false;
  props.headerCompression = true;
  props.requirePap = props.requireEncryptedPassword = props.requireChap = true;
  props.requireMsChap = props.requireMsChap2 = true;
  // A line for one game must not take over the machine's default route, so `gameOnly` true leaves
  // RASEO_RemoteDefaultGateway out of the options.
  props.remoteDefaultGateway = !gameOnly;
  props.softwareCompression = true;
  props.custom = true;
  return props;
}

// One notification as the notifier received it, kept by value so that a test can check order,
// handle and thread after the dial has moved on.
struct DialEventSeen {
  RasHandle handle;
  RasDialEvent event;
  bool onMainThread;
};

class Win32RasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standinPath_ = ProgramFolder() + L"\\rasapi32.dll";
    standin_ = LoadLibraryW(standinPath_.c_str());
    ASSERT_NE(standin_, nullptr) << "the stand-in rasapi32.dll is not beside the test program";
    reset_ = Export<StandinResetFn>("StandinReset");
    getEntry_ = Export<StandinGetEntryFn>("StandinGetEntry");
    getLastDial_ = Export<StandinGetLastDialFn>("StandinGetLastDial");
    callCount_ = Export<StandinCallCountFn>("StandinCallCount");
    ASSERT_TRUE(reset_ && getEntry_ && getLastDial_ && callCount_)
        << "Wine's own rasapi32 was loaded: run with WINEDLLOVERRIDES=rasapi32=n,b";

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    scriptPath_ = std::wstring(temp) + L"dezor-ras-standin-" +
                  std::to_wstring(GetCurrentProcessId()) + L".txt";
    SetEnvironmentVariableW(L"DEZOR_RAS_STANDIN_SCRIPT", scriptPath_.c_str());
    WriteScript("");
    reset_();
    ras_ = std::make_unique<Win32Ras>(loop_, standinPath_);
  }

  void TearDown() override {
    // The adapter goes first, while the loop and the script file still exist.
    ras_.reset();
    DeleteFileW(scriptPath_.c_str());
  }

  template <typename Fn>
  Fn Export(const char* name) {
    // The step through void* avoids the compiler warning about casting between unrelated function
    // pointer types. A missing export yields null, which `SetUp` checks for.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(standin_, name)));
  }

  void WriteScript(const std::string& text) {
    std::ofstream file(scriptPath_.c_str(), std::ios::binary | std::ios::trunc);
    file << text;
  }

  // Pumps the main thread's messages until `done` or `maxMs` have passed.
  bool PumpUntil(const std::function<bool()>& done, std::uint32_t maxMs) {
    // The unsigned difference stays right when the tick count wraps round to zero. The condition
    // is asked before the first pump and once more at the end, so a result that arrives in the
    // last 10 ms slice still counts.
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < maxMs) DelayWithMessages(loop_, 10);
    return done();
  }

  // `seen` is held by reference and must outlive the notifications of the dial. The thread on
  // which `Recorder` itself is called counts as the main thread, so call it from the test body.
  RasDialNotifier Recorder(std::vector<DialEventSeen>& seen) {
    const DWORD mainThread = GetCurrentThreadId();
    return [&seen, mainThread](RasHandle handle, const RasDialEvent& event) {
      seen.push_back({handle, event, GetCurrentThreadId() == mainThread});
    };
  }

  // Writes an entry with credentials and dials it.
  RasHandle Dial(const std::string& entryName, std::vector<DialEventSeen>& seen) {
    const Text name(entryName.begin(), entryName.end());
    EXPECT_EQ(ras_->SetEntryProperties(
                  name, EngineEntry(u"WAN Miniport (PPTP)", RasVpnStrategy::PptpFirst, false)),
              0u);
    EXPECT_EQ(ras_->SetEntryDialParams(name, {u"player01", u"s3cret", u""}), 0u);
    RasHandle handle = 0;
    EXPECT_EQ(ras_->Dial(name, {u"player01", u"s3cret", u""}, handle, Recorder(seen)), 0u);
    EXPECT_NE(handle, 0);
    return handle;
  }

  bool Connected(const std::vector<DialEventSeen>& seen) {
    // Looks at the last notification only, so it turns false again if anything follows the
    // connected state.
    return !seen.empty() && seen.back().event.state == kRasStateConnected;
  }

  // Declared before `ras_`, which refers to it, so the loop is created earlier and destroyed
  // later.
  Win32EventLoop loop_;
  std::wstring standinPath_;
  HMODULE standin_ = nullptr;
  StandinResetFn reset_ = nullptr;
  StandinGetEntryFn getEntry_ = nullptr;
  StandinGetLastDialFn getLastDial_ = nullptr;
  StandinCallCountFn callCount_ = nullptr;
  std::wstring scriptPath_;
  std::unique_ptr<Win32Ras> ras_;
};

TEST_F(Win32RasTest, EntryArrivesWithEveryPropertyInTheSystemCodePage) {
  // The expected bytes below are those of code page 936; under another one the conversion would
  // give different bytes and the comparison would mean nothing.
  ASSERT_EQ(GetACP(), 936u) << "these device names need a Chinese system (LANG=zh_CN.UTF-8)";
  // The options of a full engine entry without the remote default gateway, which each case adds or
  // leaves out on its own.
  constexpr DWORD kEngineOptions =
      RASEO_IpHeaderCompression | RASEO_SwCompression | RASEO_RequireEncryptedPw |
      RASEO_RequireDataEncryption | RASEO_RequirePAP | RASEO_Custom | RASEO_PreviewPhoneNumber |
      RASEO_PreviewUserPw | RASEO_RequireCHAP | RASEO_RequireMsCHAP | RASEO_RequireMsCHAP2;
  struct Case {
    const char* what;
    RasEntryProperties props;
    std::string deviceBytes;
    DWORD strategy;
    DWORD options;
    DWORD encryption;
  };
  // In code page 936 each of the four Chinese characters takes two bytes, so the device name has
  // eight bytes between "WAN " and the bracket. The last case writes default properties and shows
  // which options the adapter sets without being asked.
  const Case cases[] = {
      {"mode one, Chinese device name",
       EngineEntry(u"WAN 微型端口 (PPTP)", RasVpnStrategy::PptpFirst, false),
       "WAN \xce\xa2\xd0\xcd\xb6\xcb\xbf\xda (PPTP)", VS_PptpFirst,
       kEngineOptions | RASEO_RemoteDefaultGateway, ET_Optional},
      {"mode two, Chinese device name",
       EngineEntry(u"WAN 微型端口 (L2TP)", RasVpnStrategy::L2tpOnly, false),
       "WAN \xce\xa2\xd0\xcd\xb6\xcb\xbf\xda (L2TP)", VS_L2tpOnly,
       kEngineOptions | RASEO_RemoteDefaultGateway, ET_Optional},
      {"mode one for one game: no remote default gateway",
       EngineEntry(u"WAN Miniport (PPTP)", RasVpnStrategy::PptpFirst, true), "WAN Miniport (PPTP)",
       VS_PptpFirst, kEngineOptions, ET_Optional},
      {"the PPP defaults alone", RasEntryProperties{}, "", VS_PptpFirst,
       RASEO_IpHeaderCompression | RASEO_RemoteDefaultGateway, ET_Optional},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the phonebook between cases, so that an entry left from the case before cannot
    // satisfy the lookup.
    reset_();
    ASSERT_EQ(ras_->SetEntryProperties(u"1215930745", c.props), 0u);
    RASENTRYA entry{};
    char phonebook[MAX_PATH] = {};
    ASSERT_EQ(getEntry_("1215930745", &entry, phonebook, MAX_PATH, nullptr), 0u);
    EXPECT_EQ(phonebook, ExpectedPhonebook());
    EXPECT_EQ(entry.dwSize, sizeof(RASENTRYA));
    EXPECT_STREQ(entry.szDeviceType, "vpn");
    EXPECT_EQ(std::string(entry.szDeviceName), c.deviceBytes);
    EXPECT_EQ(entry.dwVpnStrategy, c.strategy);
    EXPECT_EQ(entry.dwfOptions, c.options);
    EXPECT_EQ(entry.dwEncryptionType, c.encryption);
    EXPECT_EQ(entry.dwType, static_cast<DWORD>(RASET_Vpn));
    EXPECT_EQ(entry.dwfNetProtocols, static_cast<DWORD>(RASNP_Ip));
    EXPECT_EQ(entry.dwFramingProtocol, static_cast<DWORD>(RASFP_Ppp));
    // The default properties carry no phone number, hence the empty text for the last case.
    EXPECT_STREQ(entry.szLocalPhoneNumber, c.props.localPhoneNumber.empty() ? "" : "203.0.113.7");
    EXPECT_STREQ(entry.szAreaCode, "");
    EXPECT_EQ(entry.dwCountryCode, 86u);  // the telephone code of the system's locale (China)
    EXPECT_EQ(entry.ipaddr.a | entry.ipaddrDns.a | entry.ipaddrWins.a, 0);
    EXPECT_EQ(entry.dwIdleDisconnectSeconds + entry.dwRedialCount, 0u);
  }
}

TEST_F(Win32RasTest, EntryIsOverwrittenAndReadBackUntilDeleted) {
  const RasEntryProperties first =
      EngineEntry(u"WAN Miniport (PPTP)", RasVpnStrategy::PptpFirst, false);
  // Only the phone number differs, so reading it back tells which of the two writes the entry
  // holds.
  RasEntryProperties second = first;
  second.localPhoneNumber = u"vpn7.example.net";

  // Validation answers 0 for a usable name that is still free and ERROR_ALREADY_EXISTS once the
  // entry is stored. The same call therefore serves to test for existence before the write, after
  // it and after the deletion.
  EXPECT_EQ(ras_->ValidateEntryName(u"0526957045"), 0u);
  ASSERT_EQ(ras_->SetEntryProperties(u"0526957045", first), 0u);
  EXPECT_EQ(ras_->ValidateEntryName(u"0526957045"),
            static_cast<std::uint32_t>(ERROR_ALREADY_EXISTS));
  ASSERT_EQ(ras_->SetEntryProperties(u"0526957045", second), 0u);
  Text phone;
  EXPECT_EQ(ras_->GetEntryPhoneNumber(u"0526957045", phone), 0u);
  EXPECT_EQ(phone, u"vpn7.example.net");

  EXPECT_EQ(ras_->DeleteEntry(u"0526957045"), 0u);
  EXPECT_EQ(ras_->ValidateEntryName(u"0526957045"), 0u);
  EXPECT_EQ(ras_->GetEntryPhoneNumber(u"0526957045", phone),
            static_cast<std::uint32_t>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
  EXPECT_EQ(phone, u"vpn7.example.net") << "a failed read leaves the caller's text";
  EXPECT_EQ(ras_->DeleteEntry(u"0526957045"),
            static_cast<std::uint32_t>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
  // A backslash is refused for the name itself, before any lookup in the phonebook.
  EXPECT_EQ(ras_->ValidateEntryName(u"a\\b"), static_cast<std::uint32_t>(ERROR_INVALID_NAME));
}

TEST_F(Win32RasTest, DialCredentialsRoundTripThroughTheEntry) {
  ASSERT_EQ(
      ras_->SetEntryProperties(
          u"1103143059123", EngineEntry(u"WAN Miniport (PPTP)", RasVpnStrategy::PptpFirst, false)),
      0u);
  // The two Chinese characters can be written in code page 936, so this name survives the way to
  // narrow text and back.
  const RasDialCredentials saved{u"玩家01", u"pa55 word", u""};
  ASSERT_EQ(ras_->SetEntryDialParams(u"1103143059123", saved), 0u);
  RasDialCredentials read;
  ASSERT_EQ(ras_->GetEntryDialParams(u"1103143059123", read), 0u);
  EXPECT_EQ(read, saved);
  BOOL hasCredentials = FALSE;
  ASSERT_EQ(getEntry_("1103143059123", nullptr, nullptr, 0, &hasCredentials), 0u);
  EXPECT_TRUE(hasCredentials);

  // Texts that cannot cross the ANSI interface exactly are refused, not mangled.
  EXPECT_EQ(ras_->SetEntryDialParams(u"1103143059123", {u"player", u"pass\U0001F600", u""}),
            static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  // 300 characters do not fit the user name field of RASDIALPARAMSA, which holds UNLEN (256) and a
  // terminator. Cutting the name short would log in as somebody else, so the call must fail.
  EXPECT_EQ(ras_->SetEntryDialParams(u"1103143059123", {Text(300, u'x'), u"p", u""}),
            static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
  // The two refused writes must not have touched the credentials saved before them.
  ASSERT_EQ(ras_->GetEntryDialParams(u"1103143059123", read), 0u);
  EXPECT_EQ(read, saved);

  EXPECT_EQ(ras_->SetEntryDialParams(u"no-such-entry", saved),
            static_cast<std::uint32_t>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
}

TEST_F(Win32RasTest, DialReportsEachStateOnTheMainThreadInOrderUntilConnected) {
  // The dial passes through five states and connects after 400 ms. The five seconds allowed below
  // are only an upper limit, as the pump stops at the connected state.
  WriteScript("connect_after_ms=400\nprogress=0,1,2,5,14\nclient_ip=10.8.0.23\n");
  std::vector<DialEventSeen> seen;
  const RasHandle handle = Dial("0526957045", seen);
  // The dial thread may already have reported, but nothing is delivered until this thread pumps
  // its messages.
  EXPECT_TRUE(seen.empty()) << "notifications wait for the main thread's message loop";

  ASSERT_TRUE(PumpUntil([&] { return Connected(seen); }, 5000));
  std::vector<std::uint32_t> states;
  for (const DialEventSeen& s : seen) {
    states.push_back(s.event.state);
    EXPECT_EQ(s.event.error, 0u);
    EXPECT_EQ(s.handle, handle);
    EXPECT_TRUE(s.onMainThread);
  }
  // The whole sequence is compared, so a lost, doubled or reordered notification fails the test,
  // not just a missing end.
  EXPECT_EQ(states, (std::vector<std::uint32_t>{0, 1, 2, 5, 14, kRasStateConnected}));

  RASDIALPARAMSA dialed{};
  char phonebook[MAX_PATH] = {};
  DWORD notifierType = 0;
  ASSERT_EQ(getLastDial_(&dialed, phonebook, MAX_PATH, &notifierType), 0u);
  EXPECT_STREQ(dialed.szEntryName, "0526957045");
  EXPECT_STREQ(dialed.szUserName, "player01");
  EXPECT_STREQ(dialed.szPassword, "s3cret");
  EXPECT_EQ(phonebook, ExpectedPhonebook());
  // Type 2 selects the RasDialFunc2 form of callback, which is handed the dwCallbackId of the dial
  // parameters. That number lets a single callback function tell several dials apart.
  EXPECT_EQ(notifierType, 2u);

  EXPECT_EQ(ras_->GetConnectStatus(handle), (RasStatus{0, kRasStateConnected, 0}));
  Text ip;
  EXPECT_EQ(ras_->GetClientIp(handle, ip), 0u);
  EXPECT_EQ(ip, u"10.8.0.23");
  EXPECT_EQ(ras_->GetServerIp(handle, ip), 0u);
  EXPECT_EQ(ip, u"10.8.0.1");
}

TEST_F(Win32RasTest, ConnectionIsListedCountsBytesAndGoesAfterHangUp) {
  // Connects after 100 ms, then counts 120000 bytes a second; after a hang-up the connection stays
  // present for another 200 ms.
  WriteScript("connect_after_ms=100\nbytes_per_second=120000\nhangup_after_ms=200\n");
  std::vector<DialEventSeen> seen;
  const RasHandle handle = Dial("0526957045", seen);
  ASSERT_TRUE(PumpUntil([&] { return Connected(seen); }, 5000));

  const std::optional<RasActiveConnection> active = ras_->FirstActiveConnection();
  ASSERT_TRUE(active.has_value());
  EXPECT_EQ(*active, (RasActiveConnection{handle, u"0526957045"}));

  RasByteCounts before;
  ASSERT_EQ(ras_->GetStatistics(handle, before), 0u);
  DelayWithMessages(loop_, 300);
  RasByteCounts after;
  ASSERT_EQ(ras_->GetStatistics(handle, after), 0u);
  // 300 ms at 120000 bytes a second make about 36000 bytes. The check asks for 120000 * 250 / 1000
  // = 30000, which leaves 50 ms for the coarse steps of the tick count.
  EXPECT_GE(after.received - before.received, 120000u * 250 / 1000);
  EXPECT_GT(after.transmitted, before.transmitted);

  EXPECT_EQ(ras_->HangUp(handle), 0u);
  EXPECT_EQ(callCount_("RasHangUpA"), 1u);
  // A hang-up returns at once while the connection lingers for 200 ms with result 0, so the test
  // has to wait for the handle to become invalid before it looks at the list.
  ASSERT_TRUE(PumpUntil([&] { return ras_->GetConnectStatus(handle).result != 0; }, 3000))
      << "a hung-up connection goes away";
  EXPECT_FALSE(ras_->FirstActiveConnection().has_value());
  RasByteCounts gone;
  EXPECT_NE(ras_->GetStatistics(handle, gone), 0u);
  // Zero is the value a failed dial leaves in the handle, and asking about it gives the ordinary
  // invalid-handle error.
  EXPECT_EQ(ras_->GetConnectStatus(0).result, static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
}

TEST_F(Win32RasTest, FailedDialReportsItsErrorWithTheSystemText) {
  ASSERT_EQ(GetACP(), 936u) << "the error text comes in code page 936 (LANG=zh_CN.UTF-8)";
  WriteScript("connect_after_ms=200\nprogress=0,1,5\nfail_with=691\n");
  std::vector<DialEventSeen> seen;
  const RasHandle handle = Dial("0526957045", seen);
  ASSERT_TRUE(PumpUntil([&] { return !seen.empty() && seen.back().event.error != 0; }, 5000));
  // The error comes together with the state in which the dial failed, here 5, the last one in the
  // progress list.
  EXPECT_EQ(seen.back().event, (RasDialEvent{5, 691}));
  // Gives a stray "connected" after the failure time to arrive before the loop below rules it out.
  DelayWithMessages(loop_, 100);
  for (const DialEventSeen& s : seen) EXPECT_NE(s.event.state, kRasStateConnected);

  const RasStatus status = ras_->GetConnectStatus(handle);
  // `result` tells whether the query itself worked and `error` what became of the dial. A failed
  // dial that has not been hung up still answers, so the first is 0 and the second 691.
  EXPECT_EQ(status.result, 0u);
  EXPECT_EQ(status.error, 691u);
  EXPECT_EQ(ras_->ErrorText(691), u"由于域上的用户名和/或密码无效而拒绝访问。");
  EXPECT_EQ(ras_->ErrorText(601), u"The port handle is invalid.");
  // Not a RAS number: the system's own text.
  const Text accessDenied = ras_->ErrorText(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(accessDenied.empty());
  // ERROR_ACCESS_DENIED is 5; the bare number in place of a sentence would not do.
  EXPECT_NE(accessDenied, u"5");
}

TEST_F(Win32RasTest, DroppedConnectionNoLongerAnswersStatus) {
  // The connection is up after 100 ms and is dropped by the far side 400 ms later, with no hang-up
  // by the client.
  WriteScript("connect_after_ms=100\ndrop_after_ms=400\n");
  std::vector<DialEventSeen> seen;
  const RasHandle handle = Dial("0526957045", seen);
  ASSERT_TRUE(PumpUntil([&] { return Connected(seen); }, 5000));
  EXPECT_EQ(ras_->GetConnectStatus(handle).state, kRasStateConnected);

  // No notification is awaited for the drop: it is noticed by asking for the status until the
  // handle stops being valid.
  ASSERT_TRUE(PumpUntil([&] { return ras_->GetConnectStatus(handle).result != 0; }, 5000));
  EXPECT_EQ(ras_->GetConnectStatus(handle).result,
            static_cast<std::uint32_t>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ras_->FirstActiveConnection().has_value());
  Text ip;
  EXPECT_NE(ras_->GetClientIp(handle, ip), 0u);
}

TEST_F(Win32RasTest, DialThatCannotStartReportsNothing) {
  struct Case {
    const char* what;
    const char* script;
    bool writeEntry;
    std::uint32_t error;
  };
  // The first case fails inside the library before it looks at anything, the second at the
  // phonebook lookup. In both the dial never starts, so the returned number is the only report.
  const Case cases[] = {
      {"the system refuses the dial", "fail.RasDialA=633\n", true, 633},
      {"no such entry", "", false, ERROR_CANNOT_FIND_PHONEBOOK_ENTRY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_();
    WriteScript(c.script);
    if (c.writeEntry) {
      ASSERT_EQ(ras_->SetEntryProperties(u"0526957045", RasEntryProperties{}), 0u);
    }
    std::vector<DialEventSeen> seen;
    // A value that is not zero, so the check after the call proves that the failed dial cleared
    // it.
    RasHandle handle = 12345;
    EXPECT_EQ(ras_->Dial(u"0526957045", {u"u", u"p", u""}, handle, Recorder(seen)), c.error);
    EXPECT_EQ(handle, 0);
    // Time for a wrongly posted notification to be delivered before the list is checked.
    DelayWithMessages(loop_, 200);
    EXPECT_TRUE(seen.empty());
  }
}

TEST_F(Win32RasTest, ErrorOfADialHungUpBeforeItDecidedStillArrives) {
  // The dial is abandoned mid-way, as the 17-second deadline does; the stand-in
  // goes on and reports the dial's failure after the hang-up, as RAS may.
  WriteScript("connect_after_ms=700\nprogress=0,1,2,3,4,5\nfail_with=720\nnotify_after_hangup=1\n");
  std::vector<DialEventSeen> seen;
  const RasHandle handle = Dial("0526957045", seen);
  // One notification proves the dial is under way, well before it decides at 700 ms. It also makes
  // `seen.back()` valid in the wait further down.
  ASSERT_TRUE(PumpUntil([&] { return !seen.empty(); }, 5000));
  ASSERT_EQ(ras_->HangUp(handle), 0u);
  // Nothing is pumped between the hang-up and this count, so whatever is added later was delivered
  // after the hang-up.
  const std::size_t seenAtHangUp = seen.size();

  ASSERT_TRUE(PumpUntil([&] { return seen.back().event.error != 0; }, 5000))
      << "the error reported after the hang-up reaches the notifier";
  EXPECT_EQ(seen.size(), seenAtHangUp + 1) << "progress after the hang-up is not delivered";
  const DialEventSeen& late = seen.back();
  EXPECT_EQ(late.event.error, 720u);
  EXPECT_EQ(late.handle, handle);
  EXPECT_TRUE(late.onMainThread);
  // The error is the last report of a dial; another 300 ms must bring nothing more.
  DelayWithMessages(loop_, 300);
  EXPECT_EQ(seen.size(), seenAtHangUp + 1);
}

TEST_F(Win32RasTest, DialerShowsTheLateErrorOfADialItHungUp) {
  // The dialer of the connection engine over this adapter: the deadline's
  // hang-up leaves the state at "disconnected", and the error the abandoned
  // dial reports afterwards replaces it, for the dial watcher to show.
  WriteScript(
      "connect_after_ms=700\nprogress=0,1,2,3,4,5\nfail_with=720\nnotify_after_hangup=1\n"
      "hangup_after_ms=100\n");
  ASSERT_EQ(ras_->SetEntryProperties(
                u"0526957045",
                EngineEntry(u"WAN Miniport (PPTP)", RasVpnStrategy::PptpFirst, false)),
            0u);
  ASSERT_EQ(ras_->SetEntryDialParams(u"0526957045", {u"player01", u"s3cret", u""}), 0u);
  RasConnection connection(*ras_, loop_);
  connection.EntryName = u"0526957045";
  ASSERT_EQ(connection.GetDialParams(), 0u);
  RasHandle handle = 0;
  ASSERT_EQ(connection.ConnectEx(handle), 0u);
  // Lets the dial make some progress, but stays far below the 700 ms at which it fails.
  DelayWithMessages(loop_, 150);

  EXPECT_EQ(connection.DisconnectEx(handle, 0, true, 3000), 0u);
  EXPECT_EQ(connection.ConnectState(), kRasStateDisconnected);
  // `ConnectState` carries the error number itself in place of a state once the late error has
  // arrived.
  ASSERT_TRUE(PumpUntil([&] { return connection.ConnectState() == 720; }, 5000))
      << "state " << connection.ConnectState();
  EXPECT_EQ(connection.GetMessText(), ras_->ErrorText(720));
  EXPECT_EQ(connection.StatusStr(), ras_->ErrorText(720));
}

TEST_F(Win32RasTest, NotificationsAfterTheAdapterAreDropped) {
  // The stand-in goes on reporting after the adapter is gone, as a late RAS thread may.
  WriteScript("connect_after_ms=600\nprogress=0,1,2,3,4,5\nfail_with=720\n");
  {
    // The notifier holds its own share of the counter, so a call that came after the adapter's end
    // would be counted and not write to dead memory.
    auto alive = std::make_shared<int>(0);
    RasHandle handle = 0;
    ASSERT_EQ(ras_->SetEntryProperties(u"0526957046", RasEntryProperties{}), 0u);
    ASSERT_EQ(ras_->Dial(u"0526957046", {u"u", u"p", u""}, handle,
                         [alive](RasHandle, const RasDialEvent&) { ++*alive; }),
              0u);
    ASSERT_TRUE(PumpUntil([&] { return *alive > 0; }, 5000));
    const int seenAtEnd = *alive;
    ras_.reset();  // the adapter goes while the dial still reports
    // 900 ms reach well past the 600 ms at which the abandoned dial fails, so its remaining
    // reports all fall due while the loop is being pumped.
    DelayWithMessages(loop_, 900);
    EXPECT_EQ(*alive, seenAtEnd);
  }
  // A new adapter dials as before.
  ras_ = std::make_unique<Win32Ras>(loop_, standinPath_);
  WriteScript("connect_after_ms=100\n");
  std::vector<DialEventSeen> seen;
  Dial("0526957047", seen);
  EXPECT_TRUE(PumpUntil([&] { return Connected(seen); }, 5000));
}

TEST(RasDialRelayTest, HungUpDialsAwaitTheirErrorUntilTheLatestFewAreKept) {
  Win32EventLoop loop;
  auto relay = std::make_shared<RasDialRelay>(loop);
  std::vector<std::pair<std::uint64_t, RasDialEvent>> delivered;
  // Three more than the relay keeps, so that dials 1, 2 and 3 are the ones forgotten.
  constexpr std::uint64_t kDials = RasDialRelay::kHungUpDialsKept + 3;
  for (std::uint64_t i = 0; i < kDials; ++i) {
    // Dials are numbered from 1 in the order they are added, so `i + 1` records the same number
    // that `Post` is given below. The live dial records 0 to stand apart.
    const std::uint64_t dial = relay->Add([&delivered, i](RasHandle, const RasDialEvent& event) {
      delivered.emplace_back(i + 1, event);
    });
    // Ties the handle to the dial number. `HungUp` is told only the handle, so the binding has to
    // come first.
    relay->Bind(dial, static_cast<RasHandle>(0x100 + i));
    relay->HungUp(static_cast<RasHandle>(0x100 + i));
  }
  const std::uint64_t live = relay->Add([&delivered](RasHandle, const RasDialEvent& event) {
    delivered.emplace_back(0, event);
  });
  relay->Bind(live, 0x200);
  EXPECT_EQ(relay->DialCount(), RasDialRelay::kHungUpDialsKept + 1)
      << "the oldest hung-up dials are forgotten, the live one is kept";

  // The result says whether the relay is still open, not whether the event will be delivered: it
  // is true even for a dial that has been forgotten.
  EXPECT_TRUE(relay->Post(1, RasDialEvent{3, 720}));      // forgotten: dropped
  EXPECT_TRUE(relay->Post(kDials, RasDialEvent{4, 0}));   // progress after a hang-up: dropped
  EXPECT_TRUE(relay->Post(kDials, RasDialEvent{4, 691})); // error after a hang-up: delivered
  EXPECT_TRUE(relay->Post(kDials, RasDialEvent{4, 692})); // after the last report: dropped
  EXPECT_TRUE(relay->Post(live, RasDialEvent{5, 0}));
  EXPECT_TRUE(relay->Post(live, RasDialEvent{kRasStateConnected, 0}));
  DelayWithMessages(loop, 50);
  using Seen = std::pair<std::uint64_t, RasDialEvent>;
  // Five of the posts to known dials shrink to three deliveries: the error of the hung-up dial
  // once, then both reports of the live dial, in the order they were posted.
  EXPECT_EQ(delivered, (std::vector<Seen>{{kDials, RasDialEvent{4, 691}},
                                          {0, RasDialEvent{5, 0}},
                                          {0, RasDialEvent{kRasStateConnected, 0}}}));
  // From the kept dials plus the live one, two are gone: the hung-up dial at its error 691 and the
  // live dial at its connected state. That leaves one less than the number kept.
  EXPECT_EQ(relay->DialCount(), RasDialRelay::kHungUpDialsKept - 1)
      << "a dial is forgotten at its last report";

  relay->Close();
  // Dial 2 was forgotten long ago, yet `Post` returned true for such a dial while the relay was
  // open, so this false comes from `Close` alone.
  EXPECT_FALSE(relay->Post(2, RasDialEvent{3, 720}));
  EXPECT_EQ(relay->DialCount(), 0u);
}

TEST(Win32RasMissingTest, MissingLibraryOrFunctionFailsEveryCallWithAnErrorNumber) {
  struct Case {
    const char* what;
    std::wstring library;
    std::uint32_t error;
  };
  // The first library cannot be loaded at all; the second loads but lacks the functions. The two
  // must stay distinguishable by their error numbers.
  const Case cases[] = {
      {"no such library", ProgramFolder() + L"\\no-such-rasapi.dll", ERROR_MOD_NOT_FOUND},
      {"a library without the RAS functions", SystemFolder() + L"\\kernel32.dll",
       ERROR_PROC_NOT_FOUND},
  };
  Win32EventLoop loop;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Win32Ras ras(loop, c.library);
    RasDialCredentials credentials;
    Text text;
    RasByteCounts counts;
    // Starts away from zero, so that the check after the dial shows it was cleared.
    RasHandle handle = 77;
    bool notified = false;
    EXPECT_EQ(ras.SetEntryProperties(u"e", RasEntryProperties{}), c.error);
    EXPECT_EQ(ras.SetEntryDialParams(u"e", {u"u", u"p", u""}), c.error);
    EXPECT_EQ(ras.GetEntryDialParams(u"e", credentials), c.error);
    EXPECT_EQ(ras.GetEntryPhoneNumber(u"e", text), c.error);
    EXPECT_EQ(ras.ValidateEntryName(u"e"), c.error);
    EXPECT_EQ(ras.DeleteEntry(u"e"), c.error);
    EXPECT_EQ(ras.Dial(u"e", {u"u", u"p", u""}, handle,
                       [&](RasHandle, const RasDialEvent&) { notified = true; }),
              c.error);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(ras.GetConnectStatus(1).result, c.error);
    EXPECT_EQ(ras.GetClientIp(1, text), c.error);
    EXPECT_EQ(ras.HangUp(1), c.error);
    EXPECT_EQ(ras.GetStatistics(1, counts), c.error);
    // This call has no place for an error number, so a missing library looks the same as no
    // connection.
    EXPECT_FALSE(ras.FirstActiveConnection().has_value());
    // A message must be available even when the library that normally supplies it is missing.
    EXPECT_FALSE(ras.ErrorText(691).empty());
    DelayWithMessages(loop, 50);
    EXPECT_FALSE(notified);
  }
}

}  // namespace
}  // namespace dezor::win32
