#pragma once
// The connection quality window: the connected line's figures, its verdict
// and the graph of the last five minutes, refreshed while it is open.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "core/health/ConnectionHealth.h"
#include "core/ui/ClientContext.h"
#include "core/ui/ControlState.h"

namespace dezor {

// How often the open window reads the health again.
inline constexpr std::uint32_t kHealthWindowRefreshMs = 1000;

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
  // `health` must outlive the model. The refresh timer ("healthwindow", on
  // the context's loop) runs from FormShow until CloseClick.
  HealthWindowModel(ClientContext& context, const ConnectionHealth& health);

  const HealthWindowState& State() const { return state_; }

  void FormShow();  // the captions, then Refresh; starts the refresh timer
  void Refresh();   // the figures, the verdict and the graph as they are now
  void CloseClick();

  // Runs after each timed refresh, so that the window shows it.
  std::function<void()> onRefreshed;

 private:
  void RefreshTimer();

  ClientContext& context_;
  const ConnectionHealth& health_;
  HealthWindowState state_;
  std::unique_ptr<Timer> refreshTimer_;
};

}  // namespace dezor
