// The speed-test window through its real controls, against a scripted pinger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lines/LineCatalogue.h"
#include "platform/sim/SimPinger.h"
#include "support/UiTestBench.h"
#include "win/DialogInput.h"
#include "win32ui/DpiScale.h"
#include "win32ui/SpeedTestWindow.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {
namespace {

using namespace test;
using sim::SimPinger;
using Lines = std::vector<Text>;

// "203.0.113.7" as the catalogue carries it.
constexpr char16_t kEncoded[] = u"E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09";
// The pinger's answers are scripted under this plain address, so a series gets them only if the
// window decodes the catalogue entry first.
constexpr char16_t kAddress[] = u"203.0.113.7";

// Stands in for the main window: it supplies the selected line and logs the calls it receives in
// order. Its real window has a known place on the screen, from which the speed-test window's
// position is measured.
class FakeMainWindow final : public SpeedTestHost {
 public:
  FakeMainWindow() {
    window = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 120, 90, 500, 400,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~FakeMainWindow() override { DestroyWindow(window); }

  SpeedTestLine SelectedLine() const override { return selected; }
  void FocusLineBox() override { log.push_back("focus"); }
  void SeriesStarted() override { log.push_back("started"); }
  void SeriesEnded() override { log.push_back("ended"); }

  HWND window = nullptr;
  // Area and name must match the catalogue entry the fixture parses. The list shows only the part
  // of the name before the comma, 上海01.
  SpeedTestLine selected{u"华东电信", u"上海01,BGP"};
  std::vector<std::string> log;
};

Lines ListedLines(const DialogWindow& window) {
  const HWND list = window.Item(IDC_TForm1_ListBox1);
  Lines lines;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // The length leaves out the terminating null, but LB_GETTEXT writes one. It lands on the
    // string's own terminator: a row of 17 characters gets 18 written.
    std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    lines.push_back(FromWide(text));
  }
  return lines;
}

// Notes how many lines the real list box showed when each request was made.
class ListWatchingPinger final : public PingerPort {
 public:
  explicit ListWatchingPinger(PingerPort& inner) : inner_(inner) {}
  EchoResult Echo(TextView host, const EchoSettings& settings) override {
    // Counted before the request is passed on, so the first call sees the list as it was before
    // any reply.
    if (window) listedAtCall.push_back(ListedLines(*window).size());
    return inner_.Echo(host, settings);
  }
  // Set after construction, because the window itself is built with this pinger. While it is null,
  // nothing is noted.
  const DialogWindow* window = nullptr;
  std::vector<std::size_t> listedAtCall;

 private:
  PingerPort& inner_;
};

class SpeedTestWindowTest : public ::testing::Test {
 protected:
  SpeedTestWindowTest() {
    b_.session.LineCatalogue =
        ParseCatalogue(u"[华东电信]\r\n上海01,BGP = " + Text(kEncoded) + u",35%,1,2\r\n");
    watcher_.window = &window_;
  }

  dezor::test::UiTestBench b_;
  SimPinger pinger_;
  ListWatchingPinger watcher_{pinger_};
  FakeMainWindow main_;
  // Last, because it is built from the bench, the watcher and the main window, and so it is
  // destroyed before them.
  SpeedTestWindow window_{b_.context, watcher_, main_};
};

TEST_F(SpeedTestWindowTest, ASeriesShowsTheWindowBesideTheMainWindowAndListsEachReplyAsItArrives) {
  ASSERT_TRUE(window_.Create(GetModuleHandleW(nullptr), main_.window));
  EXPECT_FALSE(IsWindowVisible(window_.Handle()));
  // The last answer repeats once the script runs out, so the seven requests get 0 ms, 35 ms and
  // five losses.
  pinger_.Script(kAddress, {SimPinger::Reply(0), SimPinger::Reply(35), SimPinger::Loss()});

  EXPECT_EQ(window_.Run(main_.selected), SpeedTestOutcome::Ran);
  PumpWindowMessages();

  EXPECT_TRUE(IsWindowVisible(window_.Handle()));
  EXPECT_EQ(WindowTextOf(window_.Handle()), u"速度测试");
  EXPECT_EQ(ListedLines(window_),
            (Lines{u"上海01:  time<1 ms", u"上海01:  time=35 ms", u"Request timed out.",
                   u"Request timed out.", u"Request timed out.", u"Request timed out.",
                   u"Request timed out."}));
  // One more line at each request: every reply was listed before the next request went out, not
  // all of them at the end.
  EXPECT_EQ(watcher_.listedAtCall, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(IsWindowEnabled(window_.Item(IDC_TForm1_Button1)));

  RECT main{}, speed{};
  GetWindowRect(main_.window, &main);
  GetWindowRect(window_.Handle(), &speed);
  // Differences are compared, so the check holds wherever the main window was actually placed.
  EXPECT_EQ(speed.left - main.left, ScaleForDpi(300, window_.Dpi()));
  EXPECT_EQ(speed.top - main.top, ScaleForDpi(20, window_.Dpi()));
}

TEST_F(SpeedTestWindowTest, RetryRefillsTheListAndTheCloseBoxOnlyHidesTheWindow) {
  b_.session.UiLanguage = 2;
  ASSERT_TRUE(window_.Create(GetModuleHandleW(nullptr), main_.window));
  // The first series uses up the seven 35 ms replies, and the retry gets the eighth answer, 12 ms,
  // for all of its requests.
  std::vector<SimPinger::Answer> answers(7, SimPinger::Reply(35));
  answers.push_back(SimPinger::Reply(12));
  pinger_.Script(kAddress, answers);
  window_.Run(main_.selected);
  EXPECT_EQ(WindowTextOf(window_.Item(IDC_TForm1_Button1)), u"Retry Test");
  EXPECT_EQ(WindowTextOf(window_.Handle()), u"Test Speed");

  // Emptied so that front() below belongs to the retry. Its 0 shows that the old lines were
  // removed before the first new request.
  watcher_.listedAtCall.clear();
  Click(window_, IDC_TForm1_Button1);
  PumpWindowMessages();
  EXPECT_EQ(ListedLines(window_), Lines(7, u"上海01:  time=12 ms"));
  EXPECT_EQ(watcher_.listedAtCall.front(), 0u);

  ClickCloseBox(window_);
  EXPECT_FALSE(IsWindowVisible(window_.Handle()));
  // The window still exists after closing, so its button can be clicked below.
  ASSERT_NE(window_.Handle(), nullptr);

  // This text names no line of the catalogue. The retry then starts no series: the log gains only
  // "focus" after the two earlier started and ended pairs, and the window stays hidden.
  main_.selected.line = u"选择服务器";
  Click(window_, IDC_TForm1_Button1);
  EXPECT_EQ(main_.log, (std::vector<std::string>{"started", "ended", "started", "ended", "focus"}));
  EXPECT_FALSE(IsWindowVisible(window_.Handle()));
}

}  // namespace
}  // namespace dezor::win32ui
