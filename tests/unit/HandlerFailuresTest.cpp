// A failing handler mid-session keeps the client running with a box and a log
// line; a failure during start-up runs the close step and leaves; a failure of
// the close step leaves at once. The window layer's part (catching where the
// system called in) is played here by a catch around the failing handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/ui/HandlerFailures.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor {
namespace {

using sim::LogLine;

constexpr TextView kKeepRunning =
    u"程序发生内部错误，详细信息已写入日志。Dezor 将继续运行。";
constexpr TextView kLeaving = u"程序发生内部错误，详细信息已写入日志。Dezor 将关闭。";

class HandlerFailuresTest : public ::testing::Test {
 protected:
  // Runs `handler` as the window layer does: a failure is caught and reported.
  template <typename Handler>
  void Guarded(const char* where, Handler handler) {
    try {
      handler();
    } catch (...) {
      failures_.Report(where, DescribeFailure(std::current_exception()));
    }
  }
  void StartLoggedIn() {
    b_.launcher.onLogin = [this] { b_.session.LoggedIn = true; };
    main_.FormCreate();
    ASSERT_EQ(main_.State().stage, MainWindowStage::Running);
  }
  int Calls(const std::string& name) const {
    return static_cast<int>(std::count(b_.log.begin(), b_.log.end(), name));
  }
  std::vector<LogLine> FailureLines() const {
    std::vector<LogLine> lines;
    for (const LogLine& line : b_.diagnostics.Lines()) {
      if (line.area == "failure") lines.push_back(line);
    }
    return lines;
  }

  test::UiTestBench b_;
  test::MainWindowTestParts parts_{b_.loop};
  MainWindowModel main_{b_.context, parts_.Parts(), parts_.Connection(), parts_.IpChange()};
  HandlerFailures failures_{b_.context, main_};
};

TEST(DescribeFailureTest, TheCauseOfAnyException) {
  const auto cause = [](auto thrown) {
    try {
      throw thrown;
    } catch (...) {
      return DescribeFailure(std::current_exception());
    }
    return Text(u"not thrown");
  };
  EXPECT_EQ(cause(std::runtime_error("list parse: bad line")), u"list parse: bad line");
  EXPECT_EQ(cause(std::out_of_range("")), u"an exception without a message");
  EXPECT_EQ(cause(42), u"an exception that is not a std::exception");
  EXPECT_EQ(DescribeFailure(nullptr), u"no exception");
}

TEST_F(HandlerFailuresTest, MidSessionTheClientKeepsRunningAndShowsEachFailureOnce) {
  StartLoggedIn();
  for (int tick = 0; tick < 3; ++tick) {
    Guarded("timer or task", [] { throw std::runtime_error("tick failed"); });
  }
  Guarded("main window", [] { throw 7; });

  EXPECT_EQ(FailureLines(),
            (std::vector<LogLine>{
                {LogLevel::Error, "failure", u"timer or task failed: tick failed"},
                {LogLevel::Error, "failure", u"timer or task failed: tick failed"},
                {LogLevel::Error, "failure", u"timer or task failed: tick failed"},
                {LogLevel::Error, "failure",
                 u"main window failed: an exception that is not a std::exception"}}));
  // One box per distinct failure, with the error icon and the application title.
  EXPECT_EQ(b_.prompt.requests,
            (std::vector<PromptRequest>(
                2, {PromptIcon::Error, PromptButtons::Ok, u"Dezor v2.1", Text(kKeepRunning)})));
  EXPECT_FALSE(main_.State().exitCode);
  EXPECT_FALSE(b_.loop.Terminating());
  EXPECT_EQ(parts_.network.CountOf("RestoreNetworkOnExit"), 0u);
  EXPECT_EQ(main_.State().stage, MainWindowStage::Running);
}

TEST_F(HandlerFailuresTest, DuringStartUpTheCloseStepRunsAndTheClientLeaves) {
  b_.launcher.onLogin = [this] {
    Guarded("login window", [] { throw std::logic_error("login handler broke"); });
  };
  main_.FormCreate();

  EXPECT_EQ(FailureLines(), (std::vector<LogLine>{{LogLevel::Error, "failure",
                                                    u"login window failed: login handler broke"}}));
  EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{Text(kLeaving)});
  EXPECT_EQ(main_.State().exitCode, kFailureExitCode);
  EXPECT_TRUE(b_.loop.Terminating());
  // The close step ran once; nothing of a session was set up after it.
  EXPECT_EQ(parts_.network.CountOf("RestoreNetworkOnExit"), 1u);
  EXPECT_EQ(Calls("FreeRasComponents"), 1);
  EXPECT_EQ(Calls("CreateRasComponents"), 0);
  EXPECT_FALSE(b_.tray.enabled);
}

TEST_F(HandlerFailuresTest, AFailingCloseStepEndsTheClientWithoutRunningItAgain) {
  StartLoggedIn();
  parts_.network.onCall = [](const std::string& call) {
    if (call == "RestoreNetworkOnExit") throw std::runtime_error("route table locked");
  };
  Guarded("main window", [this] { main_.N7Click(); });

  EXPECT_EQ(FailureLines(), (std::vector<LogLine>{{LogLevel::Error, "failure",
                                                    u"main window failed: route table locked"}}));
  EXPECT_EQ(b_.prompt.Texts(), std::vector<Text>{Text(kLeaving)});
  EXPECT_EQ(main_.State().exitCode, kFailureExitCode);
  EXPECT_TRUE(b_.loop.Terminating());
  EXPECT_EQ(parts_.network.CountOf("RestoreNetworkOnExit"), 1u);
  EXPECT_EQ(Calls("FreeRasComponents"), 0) << "the close step is not run a second time";

  // A late failure after the end is logged only.
  Guarded("timer or task", [] { throw std::runtime_error("late"); });
  EXPECT_EQ(FailureLines().size(), 2u);
  EXPECT_EQ(b_.prompt.requests.size(), 1u);
}

TEST_F(HandlerFailuresTest, InTraditionalChineseAndEnglishTheBoxFollowsTheLanguage) {
  StartLoggedIn();
  b_.session.UiLanguage = 2;
  Guarded("main window", [] { throw std::runtime_error("a"); });
  b_.session.UiLanguage = 3;
  Guarded("main window", [] { throw std::runtime_error("b"); });
  const std::vector<Text> texts = b_.prompt.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0],
            u"An internal error occurred; the details have been written to the log. Dezor keeps "
            u"running.");
  EXPECT_EQ(texts[1], b_.converter.ToTraditional(kKeepRunning));
}

}  // namespace
}  // namespace dezor
