/*
 * Keeps a table of dials by number and matches each report to its notifier by that number, so a
 * report finds its dial even when Bind has not stored a handle yet. A report goes from Post
 * through the event loop's queue to Deliver, which looks the number up again because the dial may
 * have been removed meanwhile. The table has no lock and belongs to the main thread; the mutex
 * guards only the loop pointer that Post reads.
 */
#include "platform/win32/RasDialRelay.h"

#include <utility>

namespace dezor::win32 {

std::uint64_t RasDialRelay::Add(RasDialNotifier notify) {
  const std::uint64_t dial = nextDial_++;
  dials_[dial] = Dial{0, std::move(notify), false};
  return dial;
}

void RasDialRelay::Bind(std::uint64_t dial, RasHandle handle) {
  const auto found = dials_.find(dial);
  if (found != dials_.end()) found->second.handle = handle;
}

void RasDialRelay::Remove(std::uint64_t dial) { dials_.erase(dial); }

void RasDialRelay::HungUp(RasHandle handle) {
  // An unbound dial still has handle 0, so matching 0 would mark every dial that waits for Bind.
  if (handle == 0) return;
  for (auto& [number, dial] : dials_) {
    if (dial.handle == handle) dial.hungUp = true;
  }
  ForgetOldestHungUpDials();
}

void RasDialRelay::ForgetOldestHungUpDials() {
  std::size_t hungUp = 0;
  for (const auto& entry : dials_) hungUp += entry.second.hungUp ? 1 : 0;
  // With ten hung-up dials the two lowest-numbered of them go; dials not hung up are stepped over
  // and never count.
  for (auto it = dials_.begin(); it != dials_.end() && hungUp > kHungUpDialsKept;) {
    if (it->second.hungUp) {
      it = dials_.erase(it);
      --hungUp;
    } else {
      ++it;
    }
  }
}

void RasDialRelay::Close() {
  {
    std::lock_guard<std::mutex> lock(loopMutex_);
    loop_ = nullptr;
  }
  dials_.clear();
}

bool RasDialRelay::IsLastReport(const RasDialEvent& event) {
  return event.error != 0 || event.state == kRasStateConnected ||
         event.state == kRasStateDisconnected;
}

bool RasDialRelay::Post(std::uint64_t dial, const RasDialEvent& event) {
  // Held while posting, so that Close (and the adapter's end after it) waits
  // for a post in progress and the loop outlives it.
  std::lock_guard<std::mutex> lock(loopMutex_);
  if (!loop_) return false;
  // The task holds only a weak pointer, so a queued report does not keep the relay alive and does
  // nothing once it is gone.
  loop_->PostToMainThread([weak = weak_from_this(), dial, event] {
    if (const std::shared_ptr<RasDialRelay> self = weak.lock()) self->Deliver(dial, event);
  });
  return true;
}

void RasDialRelay::Deliver(std::uint64_t dial, const RasDialEvent& event) {
  const auto found = dials_.find(dial);
  if (found == dials_.end()) return;
  // A copy: the notifier may dial or hang up and so change the map.
  const Dial current = found->second;
  // Erased before the notifier runs, and also when the next line swallows the report, as for a
  // hung-up dial that still connects.
  if (IsLastReport(event)) dials_.erase(found);
  if (current.hungUp && event.error == 0) return;
  if (current.notify) current.notify(current.handle, event);
}

}  // namespace dezor::win32
