#pragma once
// The batch test's producer: a single background thread that wakes every 50 ms
// and has the main thread take the next step (take the next row, queue its probe,
// re-sort after the last row). The step runs on the main thread because rows are
// only ever read there; the producer thread only sets the pace. The threaded pacer
// runs a real thread; a test pacer runs on the event loop's virtual clock.
#include <cstdint>
#include <functional>

namespace dezor {

inline constexpr std::uint32_t kProducerPaceMs = 50;

class ProducerPacer {
 public:
  // One step on the main thread; false ends the producer.
  using Step = std::function<bool()>;

  virtual ~ProducerPacer() = default;

  // Runs `step` on the main thread every kProducerPaceMs, the first time one pace
  // after the start, until it returns false or Stop() is called. Starting while
  // the producer is still alive starts no second one: the live one goes on at its
  // pace with the new step.
  virtual void Start(Step step) = 0;
  // Asks the producer to end; a step it has already handed to the main thread is
  // not run. Returns without waiting. Main thread only, like Start.
  virtual void Stop() = 0;
  // True from Start until the producer has ended.
  virtual bool Alive() const = 0;
};

}  // namespace dezor
