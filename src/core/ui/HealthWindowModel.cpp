/*
 * Copies the measured health into the state the connection quality window renders from. FormShow
 * sets the captions, fills the state once and starts the timer; each tick refreshes the state and
 * then tells the window through onRefreshed. CloseClick stops the timer and asks for the close.
 */
#include "core/ui/HealthWindowModel.h"

#include "core/health/HealthTexts.h"
#include "core/ui/MainWindowHealth.h"

namespace dezor {

namespace {

Text VerdictText(const Localizer& l, bool running, HealthVerdict verdict) {
  // Tested before the verdict, which does not count while nothing is running.
  if (!running) return l.Localize(u"未连接", u"Not connected");
  switch (verdict) {
    case HealthVerdict::Measuring:
      return l.Localize(u"线路状态：正在检测", u"Line: checking");
    case HealthVerdict::Stable:
      return l.Localize(u"线路状态：稳定", u"Line: stable");
    case HealthVerdict::Unstable:
      return l.Localize(u"线路状态：不稳定", u"Line: unstable");
    case HealthVerdict::NoSignal:
      return l.Localize(u"线路状态：无信号", u"Line: no signal");
  }
  return {};
}

}  // namespace

HealthWindowModel::HealthWindowModel(ClientContext& context, const ConnectionHealth& health)
    : context_(context),
      health_(health),
      refreshTimer_(context.loop.CreateTimer("healthwindow", kHealthWindowRefreshMs,
                                             [this] { RefreshTimer(); })) {}

void HealthWindowModel::FormShow() {
  const Localizer& l = context_.localizer;
  state_.caption = l.Localize(u"连接质量", u"Connection quality");
  state_.close.text = l.Localize(u"关闭", u"Close");
  Refresh();
  refreshTimer_->SetEnabled(true);
}

void HealthWindowModel::Refresh() {
  const bool running = health_.Running();
  state_.figures.text = running ? HealthPanelText(context_.localizer, health_.Figures()) : Text();
  state_.verdict.text = VerdictText(context_.localizer, running, health_.Verdict());
  // No colour while not running, which means the window's default.
  state_.verdict.fontColor = running ? HealthColour(health_.Verdict()) : std::nullopt;
  // The conditional yields a temporary deque, which this reference keeps alive until the function
  // returns.
  const std::deque<HealthSamples::Sample>& now =
      running ? health_.Samples().Window() : std::deque<HealthSamples::Sample>{};
  // The revision grows only on a real difference, so a tick without new samples leaves it alone.
  // When the connection stops, the first refresh empties the samples and counts once; later ones
  // find both empty.
  if (now != state_.samples) {
    state_.samples = now;
    ++state_.graphRevision;
  }
}

void HealthWindowModel::RefreshTimer() {
  Refresh();
  // The callback may be unset, and calling an empty std::function throws.
  if (onRefreshed) onRefreshed();
}

void HealthWindowModel::CloseClick() {
  refreshTimer_->SetEnabled(false);
  state_.closeRequested = true;
}

}  // namespace dezor
