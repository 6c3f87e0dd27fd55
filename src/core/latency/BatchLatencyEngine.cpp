/*
 * Measures the delay of the tree's lines over and over while keeping the tree sorted by it. The
 * pacer calls ProducerStep, which takes the next row from the walk and queues a probe; a worker's
 * result is posted to the main thread, where ApplyOutcome writes it to the row. Rows and counters
 * are therefore touched on the main thread, while workers share just an atomic flag and the
 * mailbox. Each start gets a new run number, which tells late results from current ones.
 */
#include "core/latency/BatchLatencyEngine.h"

#include <utility>

#include "core/base/TextTrim.h"
#include "core/latency/DelayText.h"

namespace dezor {

// Posted results hold this by shared pointer, so it outlives the engine; a null `test` tells them
// that the engine is gone.
struct BatchLatencyEngine::Mailbox {
  BatchLatencyEngine* test = nullptr;  // read and cleared on the main thread only
};

BatchLatencyEngine::BatchLatencyEngine(BatchTestParts parts)
    : parts_(parts),
      workersMayDeliver_(std::make_shared<std::atomic<bool>>(false)),
      mailbox_(std::make_shared<Mailbox>()) {
  mailbox_->test = this;
}

BatchLatencyEngine::~BatchLatencyEngine() {
  mailbox_->test = nullptr;
  workersMayDeliver_->store(false);
  parts_.pacer.Stop();
  parts_.pool.DropQueued();
  parts_.timer1.SetEnabled(false);
}

SpeedButtonResult BatchLatencyEngine::btn_speedClick(TextView lineBoxText,
                                                   TextView buttonCaption) {
  if (Trim(lineBoxText).empty()) return SpeedButtonResult::FocusLineBox;
  // The caption decides, not the running flag: any text other than the pause caption in the
  // current language starts a test.
  if (buttonCaption != PauseCaption()) {
    Start();
    return SpeedButtonResult::Started;
  }
  Pause();
  return SpeedButtonResult::Paused;
}

void BatchLatencyEngine::Start() {
  parts_.tree.SetSort(LineTreeSortState{LineTreeColumn::Delay, SortDirection::Ascending});
  running_ = true;
  workersMayDeliver_->store(true);
  // Starting again sets the delivery flag back to true, so the flag alone would let a late result
  // through. A result of run 1 that arrives during run 2 fails the comparison in ApplyOutcome.
  ++run_;
  walk_.Restart();
  parts_.pacer.Start([this] { return ProducerStep(); });
  parts_.view.SpeedButtonCaptionChanged(PauseCaption());
  parts_.timer1.SetEnabled(true);
}

void BatchLatencyEngine::Pause() { Stop(/*resort=*/true); }

void BatchLatencyEngine::StopOnConnection() { Stop(/*resort=*/false); }

void BatchLatencyEngine::Stop(bool resort) {
  running_ = false;
  workersMayDeliver_->store(false);
  parts_.view.SpeedButtonCaptionChanged(StartCaption());
  if (resort) Resort();
  parts_.pacer.Stop();
  // Dropped probes leave the busy set here, so their rows can be probed in the next run; those
  // already with a worker leave it in ApplyOutcome.
  for (const ProbeTicket& dropped : parts_.pool.DropQueued()) probesOut_.erase(dropped.row);
  parts_.timer1.SetEnabled(false);
}

void BatchLatencyEngine::Timer1Tick() {
  if (!Running()) {  // the flag was cleared behind the test's back
    parts_.timer1.SetEnabled(false);
    return;
  }
  Resort();
}

Text BatchLatencyEngine::SpeedButtonCaption() const {
  return Running() ? PauseCaption() : StartCaption();
}

BatchTestStats BatchLatencyEngine::Stats() const {
  BatchTestStats stats = stats_;
  stats.probesOut = probesOut_.size();
  return stats;
}

bool BatchLatencyEngine::ProducerStep() {
  if (!Running()) {
    workersMayDeliver_->store(false);
    return false;
  }
  ++stats_.steps;
  const ProducerWalk::Step step = walk_.Advance(parts_.tree);
  if (step.row) QueueProbe(*step.row);
  if (step.passEnded) {
    ++stats_.passes;
    Resort();
  }
  return true;
}

void BatchLatencyEngine::QueueProbe(LineNodeId row) {
  const ps* record = parts_.tree.Find(row);
  if (record == nullptr) return;
  // A row has at most one probe out. If the walk comes round before the answer is in, the row is
  // skipped and counted.
  if (!probesOut_.insert(row).second) {
    ++stats_.rowsSkippedBusy;
    return;
  }
  ++stats_.probesQueued;
  ProbeTicket ticket{row, record->ip, run_};
  // The callback holds shared pointers instead of the engine itself, which may be destroyed first.
  // The loop is held by reference and must outlive the callbacks.
  parts_.pool.Submit(std::move(ticket), [mayDeliver = workersMayDeliver_, mailbox = mailbox_,
                                         &loop = parts_.loop](const ProbeOutcome& finished) {
    // On the worker's thread: nothing here reads or writes a row.
    ProbeOutcome outcome = finished;
    if (!mayDeliver->load()) outcome.verdict = ProbeVerdict::Discarded;
    loop.PostToMainThread([mailbox, outcome] {
      if (mailbox->test != nullptr) mailbox->test->ApplyOutcome(outcome);
    });
  });
}

void BatchLatencyEngine::ApplyOutcome(const ProbeOutcome& outcome) {
  // Done before any check, so a dropped or failed result also frees its row for another probe.
  probesOut_.erase(outcome.row);
  const bool current = Running() && outcome.run == run_;
  if (outcome.verdict == ProbeVerdict::Discarded || !current) {
    ++stats_.resultsDropped;
    return;
  }
  // Looked up again by id, because the row may have left the tree while the probe was out.
  ps* record = parts_.tree.Find(outcome.row);
  if (record == nullptr) {
    ++stats_.resultsDropped;
    return;
  }
  switch (outcome.verdict) {
    case ProbeVerdict::Reply:
      record->delay = DelayFromRoundTrip(outcome.roundTripMs);
      break;
    case ProbeVerdict::NoReply:
      record->delay = BatchFailureLabel(parts_.localizer);
      ++record->losttimes;
      break;
    case ProbeVerdict::Error:
    case ProbeVerdict::Discarded:
      // An Error counts as neither applied nor dropped.
      return;  // the probe failed before it measured anything: the row stays
  }
  ++stats_.resultsApplied;
  parts_.view.RowChanged(*parts_.tree.IndexOf(outcome.row));
}

void BatchLatencyEngine::Resort() {
  ++stats_.resorts;
  parts_.tree.Resort();
  parts_.view.TreeResorted();
}

Text BatchLatencyEngine::StartCaption() const {
  return parts_.localizer.Localize(u"批量测速", u"Bat Speed");
}

Text BatchLatencyEngine::PauseCaption() const {
  return parts_.localizer.Localize(u"暂停测速", u"Pause Speed");
}

}  // namespace dezor
