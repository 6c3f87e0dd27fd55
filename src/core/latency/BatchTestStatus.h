#pragma once
// Whether the batch latency test runs, for the parts of the main window that
// must not change the line tree under it (a listing is refused meanwhile).
namespace dezor {

class BatchTestStatus {
 public:
  virtual ~BatchTestStatus() = default;
  virtual bool Running() const = 0;
};

}  // namespace dezor
