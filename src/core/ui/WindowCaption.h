#pragma once
// The caption of the login and main windows: the application title, and when
// the network parts act on a simulated machine, a marker that says so, so that
// nobody mistakes a simulated connection for a real one.
#include "core/protocol/AccountMessages.h"
#include "core/ui/ClientContext.h"

namespace dezor {

inline constexpr MessageTexts kSimulatedNetworkMarker{u" (模拟网络)", u" (simulated network)"};

inline Text WindowCaption(const ClientContext& context, TextView title) {
  Text caption(title);
  if (context.simulatedNetwork) caption += kSimulatedNetworkMarker.In(context.localizer);
  return caption;
}

}  // namespace dezor
