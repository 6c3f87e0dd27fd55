#pragma once
// Carries dial notifications from the RAS thread to the main thread.
//
// RAS reports a dial's progress on a thread of its own. The relay posts each
// report through the event loop and hands it, on the main thread, to the
// notifier of the dial it belongs to. A report that reaches the main thread
// after its handle was hung up, or after the relay was closed (its adapter is
// gone), is dropped. Once closed the relay posts nothing more, so it never
// touches an event loop that may no longer exist.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/ports/EventLoop.h"
#include "platform/ports/RasPort.h"

namespace dezor::win32 {

class RasDialRelay : public std::enable_shared_from_this<RasDialRelay> {
 public:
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
  // The handle was hung up: its notifier is dropped, reports on the way are not delivered.
  void ForgetHandle(RasHandle handle);
  // The adapter is going: nothing is posted or delivered from now on.
  void Close();

  // --- Any thread ---
  // Posts the report to the main thread; false once the relay is closed.
  bool Post(std::uint64_t dial, const RasDialEvent& event);

 private:
  struct Dial {
    RasHandle handle = 0;
    RasDialNotifier notify;
  };

  void Deliver(std::uint64_t dial, const RasDialEvent& event);

  std::mutex loopMutex_;
  EventLoop* loop_;  // null once closed; read under loopMutex_

  // Main thread only.
  std::uint64_t nextDial_ = 1;
  std::map<std::uint64_t, Dial> dials_;
};

}  // namespace dezor::win32
