#include "platform/win32/RasDialRelay.h"

#include <utility>

namespace dezor::win32 {

std::uint64_t RasDialRelay::Add(RasDialNotifier notify) {
  const std::uint64_t dial = nextDial_++;
  dials_[dial] = Dial{0, std::move(notify)};
  return dial;
}

void RasDialRelay::Bind(std::uint64_t dial, RasHandle handle) {
  const auto found = dials_.find(dial);
  if (found != dials_.end()) found->second.handle = handle;
}

void RasDialRelay::Remove(std::uint64_t dial) { dials_.erase(dial); }

void RasDialRelay::ForgetHandle(RasHandle handle) {
  if (handle == 0) return;
  std::erase_if(dials_, [handle](const auto& entry) { return entry.second.handle == handle; });
}

void RasDialRelay::Close() {
  {
    std::lock_guard<std::mutex> lock(loopMutex_);
    loop_ = nullptr;
  }
  dials_.clear();
}

bool RasDialRelay::Post(std::uint64_t dial, const RasDialEvent& event) {
  // Held while posting, so that Close (and the adapter's end after it) waits
  // for a post in progress and the loop outlives it.
  std::lock_guard<std::mutex> lock(loopMutex_);
  if (!loop_) return false;
  loop_->PostToMainThread([weak = weak_from_this(), dial, event] {
    if (const std::shared_ptr<RasDialRelay> self = weak.lock()) self->Deliver(dial, event);
  });
  return true;
}

void RasDialRelay::Deliver(std::uint64_t dial, const RasDialEvent& event) {
  const auto found = dials_.find(dial);
  if (found == dials_.end()) return;
  // A copy: the notifier may hang the handle up and so remove itself.
  const Dial current = found->second;
  if (current.notify) current.notify(current.handle, event);
}

}  // namespace dezor::win32
