/*
 * Tests the speed test window's model, which sends a series of seven echo requests to the chosen
 * line and lists one text per reply. The fixture puts an observing pinger between the model and a
 * scripted one, so a test sees what the window and the host showed at the moment of each request.
 * The recording host notes when a series starts and ends and when the line box is asked to take
 * the focus. The last test swaps in the real main window host to check how a series affects that
 * window's button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/latency/EchoProfiles.h"
#include "core/lines/LineCatalogue.h"
#include "core/ui/SpeedTestMainWindowHost.h"
#include "core/ui/SpeedTestModel.h"
#include "platform/sim/SimPinger.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

using sim::SimPinger;
using Lines = std::vector<Text>;

// "203.0.113.7" as the catalogue carries it.
constexpr char16_t kEncoded[] = u"E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09";
// The plain form of the address above, under which the tests script replies and count requests.
constexpr char16_t kAddress[] = u"203.0.113.7";

// Both lines carry the same address, so one script answers for either and only the label shows
// which line was tested. The first name contains a comma, which the model has to cut off for its
// label.
const Text kCatalogue = u"[华东电信]\r\n"
                        u"上海01,BGP = " + Text(kEncoded) + u",35%,1,2\r\n"
                        u"杭州02 = " + Text(kEncoded) + u",18%,0,3\r\n";

// Stands in for the main window. It supplies the current selection and logs the calls it gets, so
// a test can check their order and that each start has its end.
class RecordingHost final : public SpeedTestHost {
 public:
  SpeedTestLine SelectedLine() const override { return selected; }
  void FocusLineBox() override { log.push_back("focus"); }
  void SeriesStarted() override {
    log.push_back("started");
    running = true;
  }
  void SeriesEnded() override {
    log.push_back("ended");
    running = false;
  }

  SpeedTestLine selected{u"华东电信", u"上海01,BGP"};
  std::vector<std::string> log;
  bool running = false;
};

// What the series looked like from inside each request.
struct CallView {
  // The number of lines in the window's list when the request was made, before its own reply could
  // be added.
  std::size_t listedLines;
  int pumpedTasks;  // posted tasks that had run before this request
  bool hostToldRunning;
  bool windowVisible;
};

// Passes each request on to a scripted pinger, notes what the window and the
// host showed at that moment, and posts a task that only a pump runs.
class ObservingPinger final : public PingerPort {
 public:
  ObservingPinger(PingerPort& inner, EventLoop& loop, const RecordingHost& host)
      : inner_(inner), loop_(loop), host_(host) {}

  // The view is taken before the task is posted, so a request never counts its own task. The next
  // request counts it only if the model ran the loop in between.
  EchoResult Echo(TextView host, const EchoSettings& settings) override {
    views.push_back({model->State().ListBox1.size(), pumpedTasks_, host_.running,
                     model->State().visible});
    loop_.PostToMainThread([this] { ++pumpedTasks_; });
    // The view is already stored, so the hook gets a number that starts at 1 for the first
    // request.
    if (duringCall) duringCall(views.size());
    return inner_.Echo(host, settings);
  }

  // Set after construction, because the model itself needs this pinger to be built. Echo reads
  // through it, so it must be set before the first request.
  const SpeedTestModel* model = nullptr;
  std::vector<CallView> views;
  std::function<void(std::size_t call)> duringCall;

 private:
  PingerPort& inner_;
  EventLoop& loop_;
  const RecordingHost& host_;
  int pumpedTasks_ = 0;
};

class SpeedTestModelTest : public ::testing::Test {
 protected:
  SpeedTestModelTest() {
    // The catalogue has to be in the session before a run, since the model finds the line's
    // address there.
    b_.session.LineCatalogue = ParseCatalogue(kCatalogue);
    observer_.model = &model_;
  }

  test::UiTestBench b_;
  SimPinger pinger_;
  RecordingHost host_;
  ObservingPinger observer_{pinger_, b_.loop, host_};
  // Declared last because it is built on the bench, the observer and the host, and so it is
  // destroyed before them.
  SpeedTestModel model_{b_.context, observer_, host_};
};

TEST_F(SpeedTestModelTest, SevenRequestsListOneLinePerReplyAsTheyArrive) {
  // Covers the limits of the reply texts. 0 reads as "<1 ms" and 999 is still a time, while 1000
  // and 1200 are listed as timed out, just like a lost reply. A time-out does not end the series.
  pinger_.Script(kAddress, {SimPinger::Reply(0), SimPinger::Reply(35), SimPinger::Reply(999),
                            SimPinger::Reply(1000), SimPinger::Loss(), SimPinger::Reply(1),
                            SimPinger::Reply(1200)});

  EXPECT_EQ(model_.Run(host_.selected), SpeedTestOutcome::Ran);

  // The label is the name up to its first comma.
  EXPECT_EQ(model_.State().ListBox1,
            (Lines{u"上海01:  time<1 ms", u"上海01:  time=35 ms", u"上海01:  time=999 ms",
                   u"Request timed out.", u"Request timed out.", u"上海01:  time=1 ms",
                   u"Request timed out."}));
  ASSERT_EQ(pinger_.CallCount(kAddress), 7u);
  for (const SimPinger::Call& call : pinger_.Calls()) EXPECT_EQ(call.settings, kSingleLineEcho);

  // Each request sees the lines of the ones before it, with pending events run
  // in between, the window shown and `cesu` held disabled.
  ASSERT_EQ(observer_.views.size(), 7u);
  // Request i must see i listed lines and i tasks already run. A model that listed replies only at
  // the end, or did not run the loop between requests, would fail from the second request on.
  for (std::size_t i = 0; i < observer_.views.size(); ++i) {
    const CallView& view = observer_.views[i];
    EXPECT_EQ(view.listedLines, i) << i;
    EXPECT_EQ(view.pumpedTasks, static_cast<int>(i)) << i;
    EXPECT_TRUE(view.hostToldRunning) << i;
    EXPECT_TRUE(view.windowVisible) << i;
  }
  EXPECT_EQ(host_.log, (std::vector<std::string>{"started", "ended"}));
  // One run shows the window once.
  EXPECT_EQ(model_.State().place.serial, 1u);
  EXPECT_TRUE(model_.State().Button1.enabled);
  EXPECT_TRUE(b_.prompt.requests.empty());
}

TEST_F(SpeedTestModelTest, NoLineChosenFocusesTheLineBoxAndSendsNothing) {
  // An empty line, one of blanks only, and two prompt texts of the selection box all count as no
  // choice.
  const Text refused[] = {u"", u"  \t", u"请选择服务器", u"--选择服务器--"};
  for (const Text& line : refused) {
    host_.selected.line = line;
    // Run only returns the outcome and leaves the focus to its caller, while the button asks the
    // host for it. So the log gets one "focus" for each refused text and not two.
    EXPECT_EQ(model_.Run(host_.selected), SpeedTestOutcome::LineBoxFocus) << TextToUtf8(line);
    model_.Button1Click();
  }
  // The retry button's refusals reach the main window through the host.
  EXPECT_EQ(host_.log, std::vector<std::string>(std::size(refused), "focus"));
  EXPECT_EQ(pinger_.CallCount(), 0u);
  EXPECT_FALSE(model_.State().visible);
  EXPECT_TRUE(b_.prompt.requests.empty());
}

TEST_F(SpeedTestModelTest, ALineMissingFromTheCatalogueIsReportedAndTheSeriesEndsAtOnce) {
  struct Case {
    int language;
    SpeedTestLine line;
    const char16_t* message;
  };
  // The first line name is not in the catalogue. The second is, but under another area, so the
  // lookup must match area and line together. The message follows the interface language.
  const Case cases[] = {
      {1, {u"华东电信", u"已删除01"}, u"发生错误，请关闭程序再重新运行"},
      {2, {u"华北联通", u"上海01,BGP"}, u"Error occurred, please close the program to run"},
  };
  for (const Case& c : cases) {
    b_.session.UiLanguage = c.language;
    b_.prompt.requests.clear();
    host_.log.clear();

    EXPECT_EQ(model_.Run(c.line), SpeedTestOutcome::Ran);

    EXPECT_EQ(b_.prompt.Texts(), Lines{c.message});
    EXPECT_TRUE(model_.State().ListBox1.empty());
    // Even a failed series reports its end; otherwise the host would go on believing that one is
    // running.
    EXPECT_EQ(host_.log, (std::vector<std::string>{"started", "ended"}));
    EXPECT_TRUE(model_.State().Button1.enabled);
  }
  // Only the empty address was asked for, once per run.
  for (const SimPinger::Call& call : pinger_.Calls()) EXPECT_EQ(call.host, u"");
  // Two runs made one request each, so a series stops at its first failure and does not try seven
  // times.
  EXPECT_EQ(pinger_.CallCount(), 2u);
}

TEST_F(SpeedTestModelTest, ARequestThatCannotBeMadeEndsTheSeriesKeepingItsLines) {
  // An exception from the pinger and a host that cannot be resolved must end a series in the same
  // way.
  const SimPinger::Answer failures[] = {SimPinger::Throw(), SimPinger::Unresolved()};
  for (const SimPinger::Answer& failure : failures) {
    // Scripting again gives the second pass fresh answers. The reply of 40 follows the failure and
    // must not be asked for.
    pinger_.Script(kAddress, {SimPinger::Reply(20), SimPinger::Reply(30), failure,
                              SimPinger::Reply(40)});
    host_.log.clear();

    model_.Run(host_.selected);

    EXPECT_EQ(model_.State().ListBox1,
              (Lines{u"上海01:  time=20 ms", u"上海01:  time=30 ms"}));
    EXPECT_EQ(host_.log, (std::vector<std::string>{"started", "ended"}));
    EXPECT_TRUE(model_.State().Button1.enabled);
  }
  // Three requests in each of the two passes, the failing one included.
  EXPECT_EQ(pinger_.CallCount(kAddress), 6u);
}

TEST_F(SpeedTestModelTest, RetryEmptiesTheListAndTestsTheLineSelectedNow) {
  // The first run uses up the seven replies of 35. The second starts at the single 12, which the
  // pinger then repeats for its remaining requests.
  std::vector<SimPinger::Answer> answers(7, SimPinger::Reply(35));
  answers.push_back(SimPinger::Reply(12));
  pinger_.Script(kAddress, answers);
  model_.Run(host_.selected);
  observer_.views.clear();

  // Changes only the host's selection. The button has to ask the host again and not reuse the line
  // of the first run.
  host_.selected.line = u"杭州02";
  model_.Button1Click();

  EXPECT_EQ(model_.State().ListBox1, Lines(7, u"杭州02:  time=12 ms"));
  ASSERT_FALSE(observer_.views.empty());
  // The old seven lines must be gone before the first new request, not merely replaced at the end.
  EXPECT_EQ(observer_.views.front().listedLines, 0u);
  EXPECT_EQ(host_.log, (std::vector<std::string>{"started", "ended", "started", "ended"}));
}

TEST_F(SpeedTestModelTest, RunsWhileASeriesRunsAreIgnoredAndTheRetryButtonIsDisabled) {
  pinger_.Script(kAddress, SimPinger::Reply(35));
  std::vector<SpeedTestOutcome> nested;
  observer_.duringCall = [&](std::size_t call) {
    // Acts in the middle of the series and only once, so exactly one nested run is attempted.
    if (call != 3) return;
    EXPECT_FALSE(model_.State().Button1.enabled);
    nested.push_back(model_.Run(host_.selected));
    model_.Button1Click();
  };

  model_.Run(host_.selected);

  // The nested run is turned away as busy. The outer series still lists its seven lines, and the
  // host hears of one start and one end.
  EXPECT_EQ(nested, std::vector<SpeedTestOutcome>{SpeedTestOutcome::Busy});
  EXPECT_EQ(model_.State().ListBox1.size(), 7u);
  EXPECT_EQ(host_.log, (std::vector<std::string>{"started", "ended"}));
}

TEST_F(SpeedTestModelTest, ShowingTheWindowLocalizesItsCaptions) {
  pinger_.Script(kAddress, SimPinger::Reply(35));
  struct Case {
    int language;
    const char16_t* caption;
    const char16_t* retry;
  };
  const Case cases[] = {{0, u"速度测试", u"重新测试"}, {2, u"Test Speed", u"Retry Test"}};
  // The same model runs under both languages, so the captions must be set anew when the window is
  // shown and not just once at construction.
  for (const Case& c : cases) {
    b_.session.UiLanguage = c.language;
    model_.Run(host_.selected);
    EXPECT_EQ(model_.State().caption, c.caption);
    EXPECT_EQ(model_.State().Button1.text, c.retry);
  }
}

TEST_F(SpeedTestModelTest, TheCloseBoxHidesTheWindowAndTheNextRunShowsItAgain) {
  pinger_.Script(kAddress, SimPinger::Reply(35));
  model_.Run(host_.selected);
  model_.CloseClick();
  EXPECT_FALSE(model_.State().visible);

  model_.Run(host_.selected);
  EXPECT_TRUE(model_.State().visible);
  // Two runs leave the serial at 2, so the second showing can be told from the first.
  EXPECT_EQ(model_.State().place.serial, 2u);
}

TEST(SpeedTestMainWindowHostTest, CesuIsDisabledWhileASeriesRunsAndARefusedRetryFocusesTheLineBox) {
  test::UiTestBench b;
  b.session.LineCatalogue = ParseCatalogue(kCatalogue);
  MainWindowState main;
  main.AreaTxt2 = {{u"华东电信"}, 0};
  // Entry 0 is the prompt and entry 1 a real line, so changing the selected index switches between
  // a refused and an accepted retry.
  main.IPAddrTxt = {{u"选择服务器", u"上海01,BGP"}, 1};
  MainWindowConnectionView connection(b.context, main);
  SpeedTestMainWindowHost host(main, connection);
  int renders = 0;
  host.onChanged = [&] { ++renders; };
  SimPinger pinger;
  std::vector<bool> cesuEnabledAtCall;
  SpeedTestModel model(b.context, pinger, host);
  model.SetChangeListener([&] {
    // Changes made while the list is empty are skipped, so sampling starts with the first listed
    // reply.
    if (!model.State().ListBox1.empty()) cesuEnabledAtCall.push_back(main.cesu.enabled);
  });

  // Seven replies give seven samples with the button disabled. The eighth comes from the change at
  // the end of the series, by which time the host must already have enabled it.
  model.Button1Click();
  // Disabled while each reply is listed, enabled again at the end.
  EXPECT_EQ(cesuEnabledAtCall, (std::vector<bool>{false, false, false, false, false, false,
                                                  false, true}));
  EXPECT_EQ(main.focusIPAddrTxt.serial, 0u);

  // Back to the prompt: this retry is refused and only moves the focus.
  main.IPAddrTxt.selected = 0;
  model.Button1Click();
  EXPECT_EQ(main.focusIPAddrTxt.serial, 1u);
  // Counts the host's change notices over the finished series and the refused retry together.
  EXPECT_EQ(renders, 3);

  // While connected the button stays off after a series, as the phase says.
  connection.Offer(OfferIn(ConnectionPhase::Connected, {}));
  main.IPAddrTxt.selected = 1;
  // Drops the samples of the first series, so the last one below belongs to the run made while
  // connected.
  cesuEnabledAtCall.clear();
  model.Button1Click();
  ASSERT_FALSE(cesuEnabledAtCall.empty());
  // The final sample is taken after the series has ended. Its end must restore what the connection
  // phase allows and not simply enable the button.
  EXPECT_FALSE(cesuEnabledAtCall.back());
}

}  // namespace
}  // namespace dezor
