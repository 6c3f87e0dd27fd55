#pragma once
// The single-line test: seven echo requests to the selected line, one reply
// line each in the speed-test window, as a command-line ping lists them.
//
// A run refuses when no line is chosen (the line box is empty or still shows
// the placeholder); otherwise it looks the line up in the catalogue, shows the
// window with an empty list, and sends the requests one after another on the
// calling (user-interface) thread. After each request pending events run, so
// the list grows on screen and the program stays responsive. A request that
// cannot be made ends the series. The host hears when a series starts and ends.
//
// While a series runs, the retry button is disabled and further runs are
// ignored, so two series never interleave in the list.
#include <functional>

#include "core/ports/PingerPort.h"
#include "core/ui/ClientContext.h"
#include "core/ui/SpeedTestHost.h"
#include "core/ui/SpeedTestState.h"

namespace dezor {

class SpeedTestModel {
 public:
  SpeedTestModel(ClientContext& context, PingerPort& pinger, SpeedTestHost& host)
      : context_(context), pinger_(pinger), host_(host) {}

  const SpeedTestState& State() const { return state_; }

  // Called after every change made inside a series (window shown, a line
  // added), before pending events run, so the window can render at once.
  void SetChangeListener(std::function<void()> listener) { onChange_ = std::move(listener); }

  // Runs the test on `line` (the main window's `cesu` and its line menu).
  SpeedTestOutcome Run(const SpeedTestLine& line);
  // The retry button: empties the list and runs on the main window's selection;
  // a refusal puts the focus on the main window's line box.
  void Button1Click();
  // The close box and Escape hide the window; a running series goes on.
  void CloseClick();

  bool SeriesRunning() const { return running_; }

 private:
  void ShowWindow();
  void RunSeries(const Text& address);
  void Changed();

  ClientContext& context_;
  PingerPort& pinger_;
  SpeedTestHost& host_;
  SpeedTestState state_;
  std::function<void()> onChange_;
  bool running_ = false;
};

}  // namespace dezor
