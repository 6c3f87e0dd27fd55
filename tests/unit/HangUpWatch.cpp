/*
 * HangUp opens a watch on a handle, status reads in the same frame extend it, and EndWatch closes
 * it and adds it to the figures.
 */
#include "unit/HangUpWatch.h"

namespace dezor::test {

std::uint32_t HangUpWatch::HangUp(RasHandle handle) {
  // Closes an earlier watch in whatever frame it began, before its fields are overwritten and its
  // wait is lost.
  EndWatch(true);
  const std::uint32_t result = ras_.HangUp(handle);
  watching_ = true;
  handle_ = handle;
  frame_ = waits_.Frame();
  handler_ = waits_.FrameHandler();
  sleptAtHangUp_ = waits_.FrameSleptMs();
  waitedMs_ = 0;
  stillUp_ = true;
  return result;
}

RasStatus HangUpWatch::GetConnectStatus(RasHandle handle) {
  const RasStatus status = ras_.GetConnectStatus(handle);
  if (watching_ && waits_.Frame() == frame_) {
    if (handle != handle_) {
      EndWatch();
    } else {
      // Sleep before the hang-up is taken off: 300 ms then and 450 ms now give 150.
      waitedMs_ = waits_.FrameSleptMs() - sleptAtHangUp_;
      // As the hang-up's wait reads it: gone, disconnected, or still there.
      const std::uint32_t reading =
          status.result != 0 ? kRasNoConnection : status.error != 0 ? status.error : status.state;
      stillUp_ = reading != kRasStateDisconnected && reading != kRasNoConnection;
    }
  }
  return status;
}

void HangUpWatch::EndWatch(bool whereverItIs) {
  if (!watching_ || (!whereverItIs && waits_.Frame() != frame_)) return;
  watching_ = false;
  ++figures_.count;
  if (stillUp_) ++figures_.givenUp;
  // On a tie the earlier handler stays.
  if (waitedMs_ > figures_.longestMs) {
    figures_.longestMs = waitedMs_;
    figures_.longestIn = handler_;
  }
}

}  // namespace dezor::test
