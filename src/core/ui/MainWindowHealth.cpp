/*
 * Follows the connection with a health probe and shows its figures in `healthlabel` and the tray
 * hint. FollowPhase() starts or stops the probe, and Show() redraws whenever the probe reports a
 * change.
 */
#include "core/ui/MainWindowHealth.h"

#include "core/health/HealthTexts.h"

namespace dezor {

std::optional<Rgb> HealthColour(HealthVerdict verdict) {
  switch (verdict) {
    case HealthVerdict::Stable:
      return Rgb{0, 128, 0};
    case HealthVerdict::Unstable:
      return Rgb{204, 122, 0};
    case HealthVerdict::NoSignal:
      return kRed;
    case HealthVerdict::Measuring:
      break;
  }
  // While still measuring there is no verdict to colour, so the label gets no colour of its own.
  return std::nullopt;
}

MainWindowHealth::MainWindowHealth(ClientContext& context, MainWindowState& state, HealthProber& prober,
                                   RasPort& ras)
    : context_(context),
      state_(state),
      ras_(ras),
      health_({context.loop, prober, context.tray, context.log, context.localizer}) {
  health_.onChanged = [this] { Show(); };
}

void MainWindowHealth::FollowPhase(bool probing, const ConnectionRecord& connection) {
  if (probing && context_.healthProbing) {
    // A probe already running is left alone, so repeated calls do not restart it and it keeps its
    // first target.
    if (!health_.Running()) health_.Start(Target(connection));
  } else {
    health_.Stop();
  }
}

Text MainWindowHealth::Target(const ConnectionRecord& connection) const {
  Text server;
  // RAS reports success as 0. Without a handle, on an error or with an empty address, the record's
  // own server address is used.
  if (connection.handle != 0 && ras_.GetServerIp(connection.handle, server) == 0 &&
      !server.empty()) {
    return server;
  }
  return connection.serverIp;
}

void MainWindowHealth::Show() {
  if (!health_.Running()) {
    state_.healthlabel.text.clear();
    state_.healthlabel.fontColor.reset();
    context_.tray.SetHint(state_.caption);
    return;
  }
  const Text text = HealthPanelText(context_.localizer, health_.Figures());
  state_.healthlabel.text = text;
  state_.healthlabel.fontColor = HealthColour(health_.Verdict());
  context_.tray.SetHint(state_.caption + u"\r\n" + text);
}

}  // namespace dezor
