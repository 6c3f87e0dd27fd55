// Choosing a line in the main window: the area and line boxes, the line tree
// with its search, rows and header, the refresh, the copy command and the
// batch test's button, through the main window model on the simulated platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lines/LineCatalogue.h"
#include "core/ui/MainWindowLineServices.h"
#include "core/ui/MainWindowModel.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

using sim::SimPinger;

// The entries differ where the tests need it: hk-03 is in lower case for the search, the rates mix
// forms with and without a percent sign for sorting as text, and Spare has no value.
constexpr TextView kCatalogue =
    u"[East]\r\n"
    u"HK-01=aaaa,98%,1,1\r\n"
    u"HK-02=bbbb,100,0,3\r\n"
    u"hk-03=cccc,95,1,1\r\n"
    u"Spare=\r\n"
    u"[South]\r\n"
    u"SZ-01=dddd,90,0,1\r\n"
    u"[Empty]\r\n";

// Shares no area or line with the first catalogue, so leftovers of the old lists would be visible
// after a refresh.
constexpr TextView kNewCatalogue = u"[North]\r\nBJ-01=eeee,80,1,1\r\n[West]\r\nCD-01=ffff,70,0,1\r\n";

constexpr TextView kBusyMessage = u"请先关闭测速";

// Builds the main window model on simulated services and lists the first area, so each test starts
// with East selected and three rows in the tree. Tests act as the window would: they change the
// state and then call the handler of the control.
class LineSelectionTest : public ::testing::Test {
 protected:
  LineSelectionTest() {
    // Done in the body because of a circle: the model needs the context, the context needs
    // services_, and services_ needs the model's line selection, which exists only now.
    services_.Attach(main_.Lines());
    b_.session.LineCatalogue = ParseCatalogue(kCatalogue);
    b_.session.ControlServerAddress = u"control.test";
    b_.session.UserName = u"alice";
    b_.session.ListViewToken = u"tok";
    // The first area listed, as the window's set-up does it.
    lines_.RebuildAreaLists();
    lines_.ListSelectedArea();
  }

  const MainWindowState& State() const { return main_.State(); }
  // Writes to a control's state directly, as input in the window would, without running the
  // handler that belongs to it.
  MainWindowState& Mutable() { return main_.MutableState(); }
  std::vector<Text> RowNames() const {
    std::vector<Text> names;
    for (const LineTree::Row& row : State().vt1.Rows()) names.push_back(row.record.name);
    return names;
  }
  void PickArea(int index) {
    // The selection has to be set before the handler runs, since the handler lists whatever area
    // is selected at that moment.
    Mutable().AreaTxt2.selected = index;
    main_.AreaTxt2Change();
  }
  void Search(TextView text) {
    Mutable().linenametxt.text = Text(text);
    main_.linenamesearchClick();
  }
  // Every line answers in `ms`, so a started test measures the rows.
  void StartBatchTest(std::uint32_t ms) {
    for (const LineTree::Row& row : State().vt1.Rows()) {
      // The reply is scripted for the address in the record, not for the text in the catalogue,
      // because the catalogue carries addresses in encoded form.
      parts_.pinger.Script(row.record.ip, SimPinger::Reply(ms));
    }
    main_.btn_speedClick();
    // A failure here leaves only this helper; the calling test continues.
    ASSERT_TRUE(main_.BatchTest().Running());
  }

  test::UiTestBench b_;
  // The line lists for real; the other services record their calls.
  MainWindowLineServices services_{b_.services};
  // A context of its own instead of the bench's, with the same parts except that services_ takes
  // the place of the bench's services. That is what makes the model's handlers reach the real line
  // lists.
  ClientContext context_{b_.session, b_.title,  b_.localizer, b_.profile, b_.settings,
                         b_.http,    b_.registry, b_.loop,    b_.facts,   b_.prompt,
                         b_.shell,   b_.tray,   b_.files,     b_.launcher, services_, b_.diagnostics,
                         b_.process};
  test::MainWindowTestParts parts_{b_.loop};
  MainWindowModel main_{context_, parts_.Parts(), parts_.Connection(), parts_.IpChange()};
  // Initialised through main_, so it must stay below it.
  LineSelection& lines_ = main_.Lines();
};

TEST_F(LineSelectionTest, StartUpListsTheFirstAreaAndAnAreaChangeRefillsBothBoxes) {
  EXPECT_EQ(State().AreaTxt2.items, (std::vector<Text>{u"East", u"South", u"Empty"}));
  EXPECT_EQ(State().AreaTxt2.selected, 0);
  // The line without a value gets no row but stays in the line box.
  EXPECT_EQ(RowNames(), (std::vector<Text>{u"HK-01", u"HK-02", u"hk-03"}));
  EXPECT_EQ(State().IPAddrTxt.items,
            (std::vector<Text>{u"HK-01", u"HK-02", u"hk-03", u"Spare"}));
  // No test has run yet, so the delay still has its starting text.
  EXPECT_EQ(State().vt1.At(1).record.delay, u"NA");

  PickArea(1);
  EXPECT_EQ(RowNames(), std::vector<Text>{u"SZ-01"});
  EXPECT_EQ(State().IPAddrTxt.items, std::vector<Text>{u"SZ-01"});
  EXPECT_EQ(State().IPAddrTxt.selected, 0);

  PickArea(2);
  EXPECT_TRUE(State().vt1.Empty());
  EXPECT_TRUE(State().IPAddrTxt.items.empty());
  // An empty box has no selection at all, which is different from index 0.
  EXPECT_FALSE(State().IPAddrTxt.selected);
  EXPECT_TRUE(b_.prompt.requests.empty());
}

TEST_F(LineSelectionTest, TheFullRebuildRestoresTheSavedAreaAndLine) {
  struct Case {
    const char* name;
    std::vector<std::pair<TextView, TextView>> stored;
    std::optional<int> area;
    std::vector<Text> lines;
    std::optional<int> line;
  };
  // Three areas are listed, so a saved 7 is past the end; so is a saved 9 among the four lines of
  // East. The line index refers to the restored area, whose lines are filled in first.
  const Case cases[] = {
      {"nothing saved", {}, 0, {u"HK-01", u"HK-02", u"hk-03", u"Spare"}, 0},
      {"both saved", {{u"AREACombobox2", u"1"}, {u"IPCombobox2", u"0"}}, 1, {u"SZ-01"}, 0},
      {"-1 means the first", {{u"AREACombobox2", u"-1"}, {u"IPCombobox2", u"-1"}}, 0,
       {u"HK-01", u"HK-02", u"hk-03", u"Spare"}, 0},
      {"past the end falls back to the first", {{u"AREACombobox2", u"7"}, {u"IPCombobox2", u"9"}},
       0, {u"HK-01", u"HK-02", u"hk-03", u"Spare"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiTestBench b;
    test::MainWindowTestParts parts(b.loop);
    MainWindowModel main(b.context, parts.Parts(), parts.Connection(), parts.IpChange());
    // Stored only after the model was built, so the rebuild itself has to read the saved
    // positions. They are kept as text, not as integers.
    for (const auto& [name, value] : c.stored) b.registry.Set(b.keys.machine, name, Text(value));
    b.session.LineCatalogue = ParseCatalogue(kCatalogue);
    EXPECT_TRUE(main.Lines().RebuildAreaLists());
    EXPECT_EQ(main.State().AreaTxt2.selected, c.area);
    EXPECT_EQ(main.State().IPAddrTxt.items, c.lines);
    EXPECT_EQ(main.State().IPAddrTxt.selected, c.line);
  }
}

TEST_F(LineSelectionTest, TheSetUpStepListsThroughTheLineServices) {
  b_.registry.Set(b_.keys.machine, u"AREACombobox2", Text(u"1"));
  // Marks the set-up as still to be done before the timer handler is called by hand.
  b_.session.MainSetUpPending = true;
  main_.mainshowTimer();
  // The constructor had listed East, so South shows that the saved position was applied during
  // this step.
  EXPECT_EQ(State().AreaTxt2.SelectedText(), u"South");
  EXPECT_EQ(RowNames(), std::vector<Text>{u"SZ-01"});
  EXPECT_EQ(State().linelabel.text, u"当前节点：SZ-01");
  // The other services still reach the parts behind them.
  EXPECT_EQ(b_.log, std::vector<std::string>{"getlocaldns"});

  // Without a catalogue the rebuild fails and the first-area fallback lists nothing.
  b_.session.LineCatalogue.reset();
  b_.session.MainSetUpPending = true;
  main_.mainshowTimer();
  EXPECT_TRUE(State().AreaTxt2.items.empty());
  EXPECT_TRUE(State().IPAddrTxt.items.empty());
  EXPECT_TRUE(State().vt1.Empty());
  EXPECT_TRUE(b_.prompt.requests.empty());
}

TEST_F(LineSelectionTest, AListingDuringTheBatchTestIsRefusedAndChangesNothingElse) {
  // The loop is not advanced, so the test is still running when the area changes.
  StartBatchTest(100);
  PickArea(1);
  ASSERT_EQ(b_.prompt.Texts(), std::vector<Text>{Text(kBusyMessage)});
  EXPECT_EQ(b_.prompt.requests[0].icon, PromptIcon::Information);
  // The area box shows the new area, the tree and the line box the old one.
  EXPECT_EQ(State().AreaTxt2.SelectedText(), u"South");
  EXPECT_EQ(RowNames(), (std::vector<Text>{u"HK-01", u"HK-02", u"hk-03"}));
  EXPECT_EQ(State().IPAddrTxt.items.size(), 4u);

  // After the pause the same choice lists.
  main_.btn_speedClick();
  // The area box already holds South from the refused attempt, so running the handler again is
  // enough.
  main_.AreaTxt2Change();
  EXPECT_EQ(RowNames(), std::vector<Text>{u"SZ-01"});
}

TEST_F(LineSelectionTest, TheSearchMatchesLetterCaseAndKeepsTheFullLineBox) {
  struct Case {
    TextView search;
    std::vector<Text> rows;
    std::optional<int> selectedLine;
  };
  // The expected selection is the position of the first found row within the full line box: hk-03
  // is the only row for "hk" but stands at index 2. Without a row the selection falls back to the
  // first line.
  const Case cases[] = {
      {u"HK", {u"HK-01", u"HK-02"}, 0},
      {u"hk", {u"hk-03"}, 2},  // lower case finds only the lower-case name
      {u"-02", {u"HK-02"}, 1},
      {u"Spare", {}, 0},  // no value, no row
      {u"XX", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.search.begin(), c.search.end()));
    Search(c.search);
    EXPECT_EQ(RowNames(), c.rows);
    // The line box lists every line of the area; the first row's line is selected.
    EXPECT_EQ(State().IPAddrTxt.items.size(), 4u);
    EXPECT_EQ(State().IPAddrTxt.selected, c.selectedLine);
    // Also covers searches without a result, where neither a focused nor a first row exists.
    EXPECT_EQ(State().vt1.Focused(), State().vt1.First());
    EXPECT_EQ(State().linenametxt.text, c.search);
  }
  EXPECT_EQ(b_.session.SavedAreaIndex, 0);
}

TEST_F(LineSelectionTest, TheSearchTextStaysUntilTheNextAreaChange) {
  PickArea(1);
  Search(u"SZ");
  // A search notes the current area's index in the session and leaves the area box where it was.
  EXPECT_EQ(b_.session.SavedAreaIndex, 1);
  EXPECT_EQ(State().AreaTxt2.selected, 1);
  EXPECT_EQ(RowNames(), std::vector<Text>{u"SZ-01"});
  EXPECT_EQ(State().linenametxt.text, u"SZ");

  // An area without entries lists nothing and keeps the search text.
  PickArea(2);
  EXPECT_EQ(State().linenametxt.text, u"SZ");
  PickArea(0);
  EXPECT_EQ(State().linenametxt.text, u"");
  // All three rows of East are back, so the old search text "SZ" was cleared before it could
  // filter them.
  EXPECT_EQ(RowNames().size(), 3u);
}

TEST_F(LineSelectionTest, AMalformedEntryStopsTheListingWithAnErrorOnlyWhenTheUserListed) {
  // The bad entry stands in the middle: L1 is listed before it, and L3 is valid but comes too
  // late.
  b_.session.LineCatalogue = ParseCatalogue(u"[A]\nL1=aaaa,9,1,1\nL2=bbbb,9,yes,1\nL3=cccc,9,0,1\n");
  lines_.RebuildAreaLists();
  lines_.ListSelectedArea();
  EXPECT_EQ(RowNames(), std::vector<Text>{u"L1"});
  // Listing by direct call, as the set-up does, stops at the same entry without a message. Only
  // the area box's handler, used below, reports it.
  EXPECT_TRUE(b_.prompt.requests.empty());

  PickArea(0);
  EXPECT_EQ(RowNames(), std::vector<Text>{u"L1"});
  ASSERT_EQ(b_.prompt.requests.size(), 1u);
  EXPECT_EQ(b_.prompt.requests[0].icon, PromptIcon::Error);
  EXPECT_EQ(b_.prompt.requests[0].text, u"'yes' is not a valid integer value");
}

TEST_F(LineSelectionTest, RefreshReplacesTheListsAndDuringATestKeepsTheRows) {
  // The reply has to be queued before the click, since the handler fetches the catalogue during
  // the call.
  b_.http.Enqueue(sim::ScriptedHttp::Body(Text(kNewCatalogue)));
  main_.N14Click();
  EXPECT_EQ(b_.http.RequestedUrls().back(),
            "http://control.test/sysadmin/useradmin/flushvpnlistzelvo21.php?viewstr=tok&&viewuser=alice");
  EXPECT_EQ(State().AreaTxt2.items, (std::vector<Text>{u"North", u"West"}));
  EXPECT_EQ(RowNames(), std::vector<Text>{u"BJ-01"});

  StartBatchTest(100);
  b_.http.Enqueue(sim::ScriptedHttp::Body(Text(kCatalogue)));
  main_.N14Click();
  EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{Text(kBusyMessage)});
  // A refresh in the middle of a test is only half applied: both boxes take the new catalogue,
  // while the tree keeps the rows that are being measured.
  EXPECT_EQ(State().AreaTxt2.items, (std::vector<Text>{u"East", u"South", u"Empty"}));
  EXPECT_EQ(State().IPAddrTxt.items.size(), 4u);
  EXPECT_EQ(RowNames(), std::vector<Text>{u"BJ-01"});

  // A failed refresh says so and changes nothing.
  main_.N14Click();
  EXPECT_EQ(b_.prompt.Texts().back(), u"无法更新服务器列表，请稍后再试");
  EXPECT_EQ(State().AreaTxt2.items.size(), 3u);
}

TEST_F(LineSelectionTest, AChosenRowSelectsItsLineAndNamesItInTheLabel) {
  struct Case {
    int language;
    Text label;
  };
  const Case cases[] = {{1, u"当前节点：HK-02"},
                        {2, u"Line:HK-02"},
                        {3, b_.converter.ToTraditional(u"当前节点：") + u"HK-02"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    b_.session.UiLanguage = c.language;
    // Moves the selection away from the expected line, so that each case has to set it again.
    Mutable().IPAddrTxt.selected = 0;
    main_.vt1Click(1);
    EXPECT_EQ(State().IPAddrTxt.selected, 1);
    EXPECT_EQ(State().linelabel.text, c.label);
  }
  // No focused row: the first line, the label as it was.
  Mutable().vt1.SetFocused(std::nullopt);
  Mutable().IPAddrTxt.selected = 2;
  main_.vt1Click(std::nullopt);
  EXPECT_EQ(State().IPAddrTxt.selected, 0);
  EXPECT_EQ(State().linelabel.text, cases[2].label);
}

TEST_F(LineSelectionTest, TheLineMenuCopiesTheSelectedLineAndConnects) {
  main_.vt1Click(2);
  main_.N19Click();
  EXPECT_EQ(parts_.clipboard.content, u"hk-03");

  // A clipboard that another program holds keeps its content.
  parts_.clipboard.busy = true;
  main_.vt1Click(0);
  main_.N19Click();
  EXPECT_EQ(parts_.clipboard.content, u"hk-03");

  main_.N18Click();
  main_.LineEnterKey();
  // The menu entry and the Enter key both end in the connect button's handler, which is counted
  // through the diagnostics.
  EXPECT_EQ(test::HandlerRuns(b_.diagnostics, "btn_connClick"), 2u);
}

TEST_F(LineSelectionTest, TheSingleTestGetsTheChosenLineAndARefusalFocusesTheLineBox) {
  main_.vt1Click(2);
  // The menu entry here and the button further down lead to the same launcher, which receives the
  // texts of both boxes.
  main_.N17Click();
  ASSERT_EQ(b_.launcher.speedTestLines.size(), 1u);
  EXPECT_EQ(b_.launcher.speedTestLines[0].area, State().AreaTxt2.SelectedText());
  EXPECT_EQ(b_.launcher.speedTestLines[0].line, u"hk-03");
  const auto focusBefore = State().focusIPAddrTxt.serial;

  // The launcher's answer asks for the focus on the line box. The model passes this on by raising
  // a serial number, so that a repeated request can be told from the one before.
  b_.launcher.speedTestOutcome = SpeedTestOutcome::LineBoxFocus;
  main_.cesuClick();
  EXPECT_EQ(b_.launcher.speedTestLines.size(), 2u);
  EXPECT_EQ(State().focusIPAddrTxt.serial, focusBefore + 1);
}

TEST_F(LineSelectionTest, AHeaderClickSortsByItsColumnAndFlipsTheDirection) {
  // Reads the state anew at each call, so it gives the sort after the latest click.
  const auto sort = [this] { return State().vt1.Sort(); };
  // Text is compared character by character, so '1' puts "100" lowest, and '5' before '8' puts
  // "95" below "98%". The first click sorts downwards and gives 98%, 95, 100.
  main_.vt1HeaderClick(2);  // online rates as text: "100" < "95" < "98%"
  EXPECT_EQ(sort(), (LineTreeSortState{LineTreeColumn::OnlineRate, SortDirection::Descending}));
  EXPECT_EQ(RowNames(), (std::vector<Text>{u"HK-01", u"hk-03", u"HK-02"}));
  main_.vt1HeaderClick(2);
  EXPECT_EQ(sort(), (LineTreeSortState{LineTreeColumn::OnlineRate, SortDirection::Ascending}));
  EXPECT_EQ(RowNames(), (std::vector<Text>{u"HK-02", u"hk-03", u"HK-01"}));
  main_.vt1HeaderClick(0);  // another column: the direction still flips
  EXPECT_EQ(sort(), (LineTreeSortState{LineTreeColumn::Name, SortDirection::Descending}));
  EXPECT_EQ(RowNames(), (std::vector<Text>{u"hk-03", u"HK-02", u"HK-01"}));
  const std::uint32_t revision = State().vt1Revision;
  // Valid columns are 0 to 3. An unchanged revision means that neither the order nor the sort
  // state was touched in a way the window would repaint.
  main_.vt1HeaderClick(4);  // no such column
  EXPECT_EQ(State().vt1Revision, revision);
}

TEST_F(LineSelectionTest, TheSpeedButtonMeasuresTheRowsAndPausesAgain) {
  StartBatchTest(100);
  EXPECT_EQ(State().btn_speed.text, u"暂停测速");
  EXPECT_TRUE(main_.TimerNamed("Timer1").Enabled());
  const std::uint32_t before = State().vt1Revision;
  // Time enough for the scripted replies of 100 ms to arrive; they are shown as nine tenths, hence
  // "90".
  b_.loop.AdvanceBy(2000);
  for (const LineTree::Row& row : State().vt1.Rows()) EXPECT_EQ(row.record.delay, u"90");
  EXPECT_GT(State().vt1Revision, before);  // the window repaints the rows

  main_.btn_speedClick();
  EXPECT_FALSE(main_.BatchTest().Running());
  EXPECT_EQ(State().btn_speed.text, u"批量测速");
  EXPECT_FALSE(main_.TimerNamed("Timer1").Enabled());

  // Without a selected line the button only moves the focus to the line box.
  PickArea(2);
  const std::uint32_t focus = State().focusIPAddrTxt.serial;
  main_.btn_speedClick();
  EXPECT_FALSE(main_.BatchTest().Running());
  EXPECT_EQ(State().focusIPAddrTxt.serial, focus + 1);
}

TEST_F(LineSelectionTest, AConnectionStopsTheTestAndTheTreeKeepsItsOrder) {
  StartBatchTest(100);
  // Results that a re-sort by delay would reverse.
  const std::vector<Text> delays = {u"300", u"20", u"10"};
  for (std::size_t i = 0; i < delays.size(); ++i) {
    // The row is found by its id and changed in place, so writing a result does not move it in the
    // tree.
    Mutable().vt1.Find(State().vt1.At(i).id)->delay = delays[i];
  }
  main_.StopBatchTestOnConnection();
  EXPECT_FALSE(main_.BatchTest().Running());
  EXPECT_EQ(State().btn_speed.text, u"批量测速");
  EXPECT_EQ(RowNames(), (std::vector<Text>{u"HK-01", u"HK-02", u"hk-03"}));
}

}  // namespace
}  // namespace dezor
