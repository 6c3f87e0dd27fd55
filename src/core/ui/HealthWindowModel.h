#pragma once
// The connection quality window: the connected line's figures, its verdict
// and the graph of the last five minutes, refreshed while it is open.
#include <cstdint>
#include <deque>

#include "core/health/ConnectionHealth.h"
#include "core/ui/ClientContext.h"
#include "core/ui/ControlState.h"

namespace dezor {

struct HealthWindowState {
  Text caption{u"连接质量"};
  Label figures;
  Label verdict;
  std::deque<HealthSamples::Sample> samples;  // what the graph shows
  std::uint32_t graphRevision = 0;            // grows when the samples change
  Button close{u"关闭"};
  bool closeRequested = false;
};

class HealthWindowModel {
 public:
  // `health` must outlive the model.
  HealthWindowModel(ClientContext& context, const ConnectionHealth& health)
      : context_(context), health_(health) {}

  const HealthWindowState& State() const { return state_; }

  void FormShow();  // the captions, then Refresh
  void Refresh();   // the figures, the verdict and the graph as they are now
  void CloseClick();

 private:
  ClientContext& context_;
  const ConnectionHealth& health_;
  HealthWindowState state_;
};

}  // namespace dezor
