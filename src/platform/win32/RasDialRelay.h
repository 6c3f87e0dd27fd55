#pragma once
// Carries dial notifications from the RAS thread to the main thread.
//
// RAS reports a dial's progress on a thread of its own. The relay posts each
// report through the event loop and hands it, on the main thread, to the
// notifier of the dial it belongs to.
//
// A dial that was hung up before it decided still has its error delivered:
// RAS may report the failure of an abandoned dial after the hang-up, and the
// dial watcher shows it. Its progress states are no longer delivered (the
// system's own state of the handle is what counts once it is hung up). The
// relay forgets a dial at its last report (connected, disconnected or an
// error); of the hung-up dials that never report again it keeps only the
// latest few.
//
// After the relay was closed (its adapter is gone) nothing is posted or
// delivered, so it never touches an event loop that may no longer exist.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "core/ports/EventLoop.h"
#include "core/ports/RasPort.h"

namespace dezor::win32 {

class RasDialRelay : public std::enable_shared_from_this<RasDialRelay> {
 public:
  // Hung-up dials whose last report is still awaited; older ones are forgotten.
  static constexpr std::size_t kHungUpDialsKept = 8;

  explicit RasDialRelay(EventLoop& loop) : loop_(&loop) {}
  RasDialRelay(const RasDialRelay&) = delete;
  RasDialRelay& operator=(const RasDialRelay&) = delete;

  // --- Main thread ---
  // A new dial with its notifier; the number names it in Post.
  std::uint64_t Add(RasDialNotifier notify);
  // The handle the system gave the dial.
  void Bind(std::uint64_t dial, RasHandle handle);
  // The dial will never report (it did not start).
  void Remove(std::uint64_t dial);
  // The handle was hung up: from now on only an error it reports is delivered.
  void HungUp(RasHandle handle);
  // The adapter is going: nothing is posted or delivered from now on.
  void Close();
  // Dials still followed (tests).
  std::size_t DialCount() const { return dials_.size(); }

  // --- Any thread ---
  // Posts the report to the main thread; false once the relay is closed.
  bool Post(std::uint64_t dial, const RasDialEvent& event);

  // Whether RAS sends nothing more for a dial after this report.
  static bool IsLastReport(const RasDialEvent& event);

 private:
  struct Dial {
    RasHandle handle = 0;
    RasDialNotifier notify;
    bool hungUp = false;
  };

  void Deliver(std::uint64_t dial, const RasDialEvent& event);
  void ForgetOldestHungUpDials();

  std::mutex loopMutex_;
  EventLoop* loop_;  // null once closed; read under loopMutex_

  // Main thread only.
  std::uint64_t nextDial_ = 1;
  std::map<std::uint64_t, Dial> dials_;  // by dial number, so oldest first
};

}  // namespace dezor::win32
