#pragma once
// The batch latency engine: measures every row of the line tree over and over while
// it runs, so the tree shows (and sorts by) each line's latency.
//
// Threads. The producer (ProducerPacer) sets the pace of one row per 50 ms; the
// step it triggers runs on the main thread, takes the next row in display order
// and queues a probe with a copy of the row's address. Workers (ProbePool) never
// touch a row: a probe's outcome travels to the main thread
// (EventLoop::PostToMainThread), which applies it only while the test runs and
// only to a row that still exists, and then has the view repaint that row. A
// worker sees a stop through an atomic copy of the running flag and discards its
// outcome; stopping drops the probes no worker has taken.
//
// Queue bound. A row whose previous probe is still queued or running is not
// queued again; the pace stays the same. With every line silent the queue
// therefore never holds more probes than the tree has rows.
//
// Sorting. Starting selects the delay column ascending (without re-sorting);
// `Timer1` re-sorts every 2000 ms while the test runs, and the tree is re-sorted
// after each pass and when the user pauses.
//
// The engine owns the running flag; the rest of the client asks it through
// BatchTestStatus (listings are refused while it runs). The window's closing
// step ends the test where it stands (EndOnExit): the producer stops at its
// next step and outcomes are no longer applied.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "core/l10n/Localizer.h"
#include "core/latency/BatchProbe.h"
#include "core/latency/BatchTestStatus.h"
#include "core/latency/BatchTestView.h"
#include "core/latency/ProbePool.h"
#include "core/latency/ProducerPacer.h"
#include "core/latency/ProducerWalk.h"
#include "core/lines/LineTree.h"
#include "core/ports/EventLoop.h"

namespace dezor {

// The parts the test works with; each must outlive it. The pool's workers deliver
// through `loop`, so the loop must also outlive the pool.
struct BatchTestParts {
  const Localizer& localizer;
  EventLoop& loop;
  Timer& timer1;  // the window's `Timer1` (2000 ms); its tick calls Timer1Tick
  LineTree& tree;
  ProbePool& pool;
  ProducerPacer& pacer;
  BatchTestView& view;
};

enum class SpeedButtonResult {
  FocusLineBox,  // no line selected: the focus goes to the line box, nothing else
  Started,
  Paused,
};

struct BatchTestStats {
  std::uint64_t steps = 0;            // producer steps taken
  std::uint64_t passes = 0;           // passes completed
  std::uint64_t probesQueued = 0;
  std::uint64_t rowsSkippedBusy = 0;  // rows not queued: their probe was still out
  std::uint64_t resultsApplied = 0;
  std::uint64_t resultsDropped = 0;   // arrived after a stop, or for a removed row
  std::uint64_t resorts = 0;
  std::size_t probesOut = 0;          // queued or running now
};

class BatchLatencyEngine final : public BatchTestStatus {
 public:
  explicit BatchLatencyEngine(BatchTestParts parts);
  // Stops the producer and drops the queued probes; outcomes still on their way
  // are ignored.
  ~BatchLatencyEngine();
  BatchLatencyEngine(const BatchLatencyEngine&) = delete;
  BatchLatencyEngine& operator=(const BatchLatencyEngine&) = delete;

  // The start/pause button `btn_speed`: with a line selected (`lineBoxText` not
  // blank) it starts the test unless `buttonCaption` reads as the pause caption,
  // and pauses it otherwise.
  SpeedButtonResult btn_speedClick(TextView lineBoxText, TextView buttonCaption);

  // Start: delay column ascending, running flag, producer, pause caption, Timer1.
  void Start();
  // Pause: flag cleared, start caption, the tree re-sorted once, producer stopped,
  // queued probes dropped, Timer1 off.
  void Pause();
  // The connection came up: as Pause, but the tree keeps its order.
  void StopOnConnection();
  // The periodic re-sort.
  void Timer1Tick();
  // The close step: the test ends where it stands, the window untouched.
  void EndOnExit() { running_ = false; }

  bool Running() const override { return running_; }
  // "批量测速" / "Bat Speed" when stopped, "暂停测速" / "Pause Speed" when running.
  Text SpeedButtonCaption() const;
  BatchTestStats Stats() const;

 private:
  struct Mailbox;  // where posted outcomes find the test, if it still exists

  void Stop(bool resort);
  bool ProducerStep();
  void QueueProbe(LineNodeId row);
  void ApplyOutcome(const ProbeOutcome& outcome);
  void Resort();
  Text StartCaption() const;
  Text PauseCaption() const;

  BatchTestParts parts_;
  ProducerWalk walk_;
  std::shared_ptr<std::atomic<bool>> workersMayDeliver_;
  std::shared_ptr<Mailbox> mailbox_;
  std::unordered_set<LineNodeId> probesOut_;
  bool running_ = false;
  std::uint64_t run_ = 0;
  BatchTestStats stats_;
};

}  // namespace dezor
