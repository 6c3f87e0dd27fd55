// Failures of handlers in the real message loop under Wine: an exception of a
// window's handler, a timer or a posted task stops where the system called in
// and reaches the failure handler; the loop and the window go on. With the
// client's failure policy behind it, a failure mid-session keeps the client
// running, and a failure inside the modal login window during start-up ends
// the modal loop and the client cleanly.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ui/HandlerFailures.h"
#include "platform/win32/Win32EventLoop.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"
#include "win32ui/DialogWindow.h"
#include "win32ui/res/ControlIds.h"

namespace dezor {
namespace {

constexpr int kFailingCommand = 31001;
constexpr int kQuietCommand = 31002;
constexpr UINT_PTR kGiveUpTimer = 31003;
constexpr INT_PTR kGaveUp = -2;
constexpr DWORD kPatienceMs = 20000;

HINSTANCE Module() { return GetModuleHandleW(nullptr); }

bool PumpUntil(EventLoop& loop, const std::function<bool()>& done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > kPatienceMs) return false;
    DelayWithMessages(loop, 10);
  }
  return true;
}

int TakeQuitMessage() {
  MSG msg;
  if (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return static_cast<int>(msg.wParam);
  return -1;
}

// A dialog whose command kFailingCommand throws; with `failOnOpen` it posts
// that command to itself as it opens. A modal one gives up after 10 s, so a
// modal loop that does not end shows as a failed test, not a hang.
class FailingDialog : public win32ui::DialogWindow {
 public:
  bool failOnOpen = false;
  int quietCommands = 0;

 protected:
  void OnInitDialog() override {
    if (failOnOpen) PostMessageW(Handle(), WM_COMMAND, MAKEWPARAM(kFailingCommand, BN_CLICKED), 0);
    SetTimer(Handle(), kGiveUpTimer, 10000, nullptr);
  }
  bool OnCommand(int controlId, int, HWND) override {
    if (controlId == kFailingCommand) throw std::runtime_error("command handler broke");
    if (controlId == kQuietCommand) {
      ++quietCommands;
      return true;
    }
    return false;
  }
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM) override {
    if (message == WM_TIMER && wParam == kGiveUpTimer) {
      Close(kGaveUp);
      return 0;
    }
    return std::nullopt;
  }
};

TEST(HandlerFailureLoopTest, FailingTasksAndTimersReachTheHandlerAndTheLoopGoesOn) {
  win32::Win32EventLoop loop;
  std::vector<Text> failures;
  loop.SetFailureHandler([&](const std::exception_ptr& failure) {
    failures.push_back(DescribeFailure(failure));
  });
  bool laterTaskRan = false;
  loop.PostToMainThread([] { throw std::runtime_error("task failed"); });
  loop.PostToMainThread([&] { laterTaskRan = true; });
  EXPECT_NO_THROW(loop.ProcessPendingEvents());
  EXPECT_TRUE(PumpUntil(loop, [&] { return laterTaskRan; }));
  ASSERT_EQ(failures, std::vector<Text>{u"task failed"});

  auto timer = loop.CreateTimer("failing", 10, [] { throw 5; });
  timer->SetEnabled(true);
  EXPECT_TRUE(PumpUntil(loop, [&] { return failures.size() >= 4; })) << "the timer keeps ticking";
  EXPECT_EQ(failures.back(), u"an exception that is not a std::exception");
  EXPECT_FALSE(loop.Terminating());
}

TEST(HandlerFailureLoopTest, AFailingWindowHandlerStopsInTheWindowProcedure) {
  FailingDialog dialog;
  std::vector<Text> failures;
  dialog.SetFailureHandler([&](const std::exception_ptr& failure) {
    failures.push_back(DescribeFailure(failure));
  });
  const HWND hwnd = dialog.CreateModeless(Module(), IDD_PASSWORD, nullptr);
  ASSERT_NE(hwnd, nullptr);
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kFailingCommand, BN_CLICKED), 0);
  EXPECT_EQ(failures, std::vector<Text>{u"command handler broke"});
  EXPECT_TRUE(IsWindow(hwnd));
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kQuietCommand, BN_CLICKED), 0);
  EXPECT_EQ(dialog.quietCommands, 1) << "the window still handles its messages";
}

// The client's policy over the real loop; the boxes are recorded.
class HandlerFailurePolicyLoopTest : public ::testing::Test {
 protected:
  void Report(std::string_view where, const std::exception_ptr& failure) {
    failures_.Report(where, DescribeFailure(failure));
  }

  test::UiTestBench b_;
  win32::Win32EventLoop loop_;
  ClientContext context_{b_.session, b_.title,    b_.localizer, b_.profile, b_.settings,
                         b_.http,    b_.registry, loop_,        b_.facts,   b_.prompt,
                         b_.shell,   b_.tray,     b_.files,     b_.launcher, b_.services,
                         b_.diagnostics, b_.process};
  test::MainWindowTestParts parts_{b_.loop};
  MainWindowModel main_{context_, parts_.Parts(), parts_.Connection(), parts_.IpChange()};
  HandlerFailures failures_{context_, main_};
};

TEST_F(HandlerFailurePolicyLoopTest, MidSessionAWindowAndATimerFailAndTheClientGoesOn) {
  b_.launcher.onLogin = [this] { b_.session.LoggedIn = true; };
  main_.FormCreate();
  ASSERT_EQ(main_.State().stage, MainWindowStage::Running);
  loop_.SetFailureHandler([this](const std::exception_ptr& f) { Report("timer or task", f); });
  FailingDialog dialog;
  dialog.SetFailureHandler([this](const std::exception_ptr& f) { Report("password window", f); });
  const HWND hwnd = dialog.CreateModeless(Module(), IDD_PASSWORD, nullptr);
  ASSERT_NE(hwnd, nullptr);

  PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kFailingCommand, BN_CLICKED), 0);
  loop_.PostToMainThread([] { throw std::runtime_error("tick broke"); });
  bool afterwards = false;
  loop_.PostToMainThread([&] { afterwards = true; });
  EXPECT_TRUE(PumpUntil(loop_, [&] { return afterwards; }));

  EXPECT_EQ(b_.prompt.requests.size(), 2u);
  std::vector<Text> logged;
  for (const sim::LogLine& line : b_.diagnostics.Lines()) logged.push_back(line.message);
  EXPECT_EQ(logged, (std::vector<Text>{u"password window failed: command handler broke",
                                       u"timer or task failed: tick broke"}));
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_FALSE(loop_.Terminating());
  EXPECT_FALSE(main_.State().exitCode);
  EXPECT_EQ(TakeQuitMessage(), -1);
}

TEST_F(HandlerFailurePolicyLoopTest, AFailureInTheModalLoginWindowEndsItsLoopAndTheClient) {
  INT_PTR modalResult = 0;
  b_.launcher.onLogin = [&] {
    FailingDialog login;
    login.failOnOpen = true;
    login.SetFailureHandler([this](const std::exception_ptr& f) { Report("login window", f); });
    modalResult = login.ShowModal(Module(), IDD_LOGIN, nullptr);
  };
  main_.FormCreate();

  EXPECT_NE(modalResult, kGaveUp) << "the modal loop did not end";
  EXPECT_EQ(main_.State().exitCode, kFailureExitCode);
  EXPECT_TRUE(loop_.Terminating());
  EXPECT_EQ(b_.prompt.requests.size(), 1u);
  EXPECT_EQ(parts_.network.CountOf("RestoreNetworkOnExit"), 1u) << "the close step ran";
  EXPECT_EQ(std::count(b_.log.begin(), b_.log.end(), "CreateRasComponents"), 0);
  EXPECT_EQ(TakeQuitMessage(), 0) << "the quit message is left for the application's loop";
}

}  // namespace
}  // namespace dezor
