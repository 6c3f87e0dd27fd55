/*
 * Words the health figures for two readers: localized texts for the user, and fixed English for
 * the log.
 */
#include "core/health/HealthTexts.h"

#include "core/base/TextNumber.h"
#include "core/latency/DelayText.h"

namespace dezor {

namespace {

// Jitter can be missing although a median exists, when no two replies came in a row.
Text MsOrDash(const std::optional<std::uint32_t>& ms) { return ms ? DecimalText(*ms) : Text(u"-"); }

}  // namespace

Text HealthPanelText(const Localizer& localizer, const HealthFigures& figures) {
  // A window holding nothing but losses has no median either, so it also shows this text.
  if (!figures.medianMs) return localizer.Localize(u"正在检测连接质量", u"Checking connection quality");
  // The panel shows the converted delay but the log the raw median: 26 ms reads 23 here and 26
  // there.
  const Text delay = DelayFromRoundTrip(*figures.medianMs);
  const Text jitter = MsOrDash(figures.jitterMs);
  const Text loss = DecimalText(figures.lossPercent);
  return localizer.Localize(u"延迟 " + delay + u"ms 抖动 " + jitter + u"ms 丢包 " + loss + u"%",
                            u"Delay " + delay + u"ms Jitter " + jitter + u"ms Loss " + loss + u"%");
}

Text NoSignalBalloonTitle(const Localizer& localizer) {
  return localizer.Localize(u"连接质量", u"Connection quality");
}

Text NoSignalBalloonText(const Localizer& localizer) {
  // The 10 seconds are spelled out in both languages and must be changed together with
  // kNoSignalMs.
  return localizer.Localize(u"线路已有10秒没有响应，网络可能中断", u"The line has not answered for 10 seconds");
}

Text HealthLogFigures(const HealthFigures& figures) {
  return u"median " + MsOrDash(figures.medianMs) + u" ms, jitter " + MsOrDash(figures.jitterMs) +
         u" ms, loss " + DecimalText(figures.lossPercent) + u" % of " + DecimalText(figures.samples) +
         u" samples";
}

}  // namespace dezor
