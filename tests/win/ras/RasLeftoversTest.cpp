// What a client killed mid-dial leaves in RAS, undone at the next start over
// Windows: the real RAS adapter (against the stand-in rasapi32.dll beside
// this program, whose phonebook and dials outlive the adapter as the
// system's outlive a process) and the journal in the real registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <ras.h>
#include <raserror.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/netconfig/MachineNetwork.h"
#include "core/session/Session.h"
#include "core/vpn/RasConnection.h"
#include "core/vpn/RasEntryEditor.h"
#include "platform/sim/MemoryLog.h"
#include "platform/win32/Win32EventLoop.h"
#include "platform/win32/Win32Ras.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Routes.h"
#include "platform/win32/Win32ServiceControl.h"
#include "platform/win32/Win32SystemFacts.h"
#include "rasapi32-standin/StandinControl.h"
#include "win/ScopedTestKeys.h"

namespace dezor::win32 {
namespace {

// Digits alone, so `EntryExists` can narrow the name one character at a time. The narrow literal
// given to `getEntry_` and the two expected journal lines in the first test repeat this name and
// must change with it.
constexpr TextView kEntry = u"05269538534";

// Cuts the program's own full path at its last separator and appends the library name. `SetUp` and
// each `Win32Ras` here load by this same path, so the test's control functions and the adapter
// reach one copy of the library and one set of entries and dials.
std::wstring StandinPath() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/")) + L"\\rasapi32.dll";
}

// One run of the client's network side over Windows, as the program makes it.
struct ClientRun {
  // The loop, registry and journal key come from the caller and outlive the run, so a second
  // `ClientRun` built on the same three finds what the first one left behind. The tunnel client
  // address is an empty text throughout.
  ClientRun(EventLoop& loop, Win32Registry& registry, const RegistryKey& journalKey)
      : ras(loop, StandinPath()),
        network(session, MachineNetworkPorts{
                             .routes = routes,
                             .ras = ras,
                             .registry = registry,
                             .services = services,
                             .systemFacts = facts,
                             .loop = loop,
                             .log = log,
                             .journalKey = journalKey,
                             .tunnelClientAddress = [] { return Text(); },
                         }) {}

  // Members are constructed in this order, whatever the initialiser list says. `network` must stay
  // last, because it is built from the session, the adapters and the log above it, and it is then
  // also the first to be destroyed.
  Session session;
  Win32Ras ras;
  Win32Routes routes;
  Win32ServiceControl services;
  Win32SystemFacts facts;
  sim::MemoryLog log;
  MachineNetwork network;
};

class RasLeftoversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const HMODULE standin = LoadLibraryW(StandinPath().c_str());
    ASSERT_NE(standin, nullptr) << "the stand-in rasapi32.dll is not beside the test program";
    reset_ = reinterpret_cast<StandinResetFn>(reinterpret_cast<void*>(GetProcAddress(standin, "StandinReset")));
    getEntry_ =
        reinterpret_cast<StandinGetEntryFn>(reinterpret_cast<void*>(GetProcAddress(standin, "StandinGetEntry")));
    callCount_ =
        reinterpret_cast<StandinCallCountFn>(reinterpret_cast<void*>(GetProcAddress(standin, "StandinCallCount")));
    ASSERT_TRUE(reset_ && getEntry_ && callCount_)
        << "Wine's own rasapi32 was loaded: run with WINEDLLOVERRIDES=rasapi32=n,b";
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps two test programs running at once from sharing a script.
    scriptPath_ = std::wstring(temp) + L"dezor-ras-leftovers-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    SetEnvironmentVariableW(L"DEZOR_RAS_STANDIN_SCRIPT", scriptPath_.c_str());
    // A dial that negotiates for a minute: the kill comes long before it decides.
    std::ofstream(scriptPath_.c_str(), std::ios::binary | std::ios::trunc)
        << "connect_after_ms=60000\nprogress=0,1,2\nhangup_after_ms=300\n";
    reset_();
    journalKey_ = {RegistryRoot::LocalMachine, test::ScopedTestKeys::ToText(keys_.MachinePath()) + u"\\netjournal",
                   RegistryView::Wow32};
  }
  void TearDown() override { DeleteFileW(scriptPath_.c_str()); }

  // With null output pointers the lookup only tells whether the entry exists, in whichever
  // phonebook it was stored. The narrowing is right for ASCII names only.
  bool EntryExists(TextView name) {
    const std::string ansi(name.begin(), name.end());
    return getEntry_(ansi.c_str(), nullptr, nullptr, 0, nullptr) == 0;
  }

  Win32EventLoop loop_;
  Win32Registry registry_;
  test::ScopedTestKeys keys_;
  RegistryKey journalKey_;
  std::wstring scriptPath_;
  StandinResetFn reset_ = nullptr;
  StandinGetEntryFn getEntry_ = nullptr;
  StandinCallCountFn callCount_ = nullptr;
};

TEST_F(RasLeftoversTest, AClientKilledMidDialLeavesAnEntryAndADialThatTheNextStartTakesAway) {
  // Another program's connection, which no start of the client touches.
  Win32Ras system(loop_, StandinPath());
  RasHandle foreign = 0;
  ASSERT_EQ(system.SetEntryProperties(u"Office", RasEntryProperties{}), 0u);
  ASSERT_EQ(system.Dial(u"Office", {u"u", u"p", u""}, foreign, nullptr), 0u);

  auto killed = std::make_unique<ClientRun>(loop_, registry_, journalKey_);
  // The journal is still empty at the first start, so there is nothing to undo.
  EXPECT_FALSE(killed->network.UndoLeftovers());
  // The connection engine's attempt: the entry with its credentials, then the dial.
  RasEntryEditor editor(killed->network.Ras());
  editor.UserName = u"player01";
  editor.Password = u"s3cret";
  ASSERT_EQ(editor.PutAllEntryProps(kEntry), 0u);
  ASSERT_EQ(editor.PutDialProps(kEntry), 0u);
  RasConnection connection(killed->network.Ras(), loop_);
  connection.EntryName = Text(kEntry);
  ASSERT_EQ(connection.GetDialParams(), 0u);
  RasHandle handle = 0;
  ASSERT_EQ(connection.ConnectEx(handle), 0u);
  // 200 ms against a dial that decides after 60000 ms: the connection is live but undecided when
  // the run is destroyed.
  DelayWithMessages(loop_, 200);
  killed.reset();  // the process dies: no hang-up, no deletion

  BOOL hasCredentials = FALSE;
  ASSERT_EQ(getEntry_("05269538534", nullptr, nullptr, 0, &hasCredentials), 0u);
  EXPECT_TRUE(hasCredentials);
  std::vector<RasActiveConnection> live = system.ActiveConnections();
  ASSERT_EQ(live.size(), 2u);
  // Connections are listed in the order they were dialed: "Office" is at index 0, the abandoned
  // dial at index 1.
  EXPECT_EQ(live[1], (RasActiveConnection{handle, Text(kEntry)}));
  EXPECT_EQ(callCount_("RasHangUpA"), 0u);

  ClientRun next(loop_, registry_, journalKey_);
  EXPECT_TRUE(next.network.UndoLeftovers());
  EXPECT_FALSE(EntryExists(kEntry));
  EXPECT_EQ(system.ActiveConnections(), (std::vector<RasActiveConnection>{{foreign, u"Office"}}));
  EXPECT_EQ(callCount_("RasHangUpA"), 1u);
  // The script keeps a hung-up connection present for 300 ms, answering result 0 and
  // "disconnected" in that time. An invalid handle right after `UndoLeftovers` therefore shows
  // that the wait took place inside it.
  EXPECT_EQ(system.GetConnectStatus(handle).result, static_cast<std::uint32_t>(ERROR_INVALID_HANDLE))
      << "the start waited until the dial was gone";
  EXPECT_TRUE(EntryExists(u"Office"));
  EXPECT_TRUE(next.network.Journal().Empty());

  std::vector<Text> lines;
  for (const sim::LogLine& line : next.log.Lines()) {
    if (line.area == "journal") lines.push_back(line.message);
  }
  // The order matters too: the connection is hung up before its entry is deleted.
  EXPECT_EQ(lines, (std::vector<Text>{u"hung up the connection of the phonebook entry 05269538534",
                                      u"deleted the phonebook entry 05269538534 (dialed) with its saved credentials"}));

  // A third start finds nothing to do.
  ClientRun third(loop_, registry_, journalKey_);
  EXPECT_FALSE(third.network.UndoLeftovers());
  system.HangUp(foreign);
}

TEST_F(RasLeftoversTest, EveryLiveConnectionIsListedBeyondTheFirstBuffer) {
  Win32Ras ras(loop_, StandinPath());
  std::vector<RasActiveConnection> dialed;
  for (int i = 0; i < 6; ++i) {
    // One digit is appended, giving "entry0" to "entry5"; the loop count must stay at ten or below
    // for the names to remain digits.
    const Text name = u"entry" + Text(1, static_cast<char16_t>(u'0' + i));
    ASSERT_EQ(ras.SetEntryProperties(name, RasEntryProperties{}), 0u);
    RasHandle handle = 0;
    ASSERT_EQ(ras.Dial(name, {u"u", u"p", u""}, handle, nullptr), 0u);
    dialed.push_back({handle, name});
  }
  EXPECT_EQ(ras.ActiveConnections(), dialed);
  EXPECT_EQ(ras.FirstActiveConnection(), dialed.front());
  EXPECT_GE(callCount_("RasEnumConnectionsA"), 2u) << "asked again with a larger buffer";
  for (const RasActiveConnection& connection : dialed) ras.HangUp(connection.handle);
}

}  // namespace
}  // namespace dezor::win32
