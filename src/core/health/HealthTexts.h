#pragma once
// The texts of the connection's health: the status bar panel and the tray's
// tool tip, the balloon of a line gone silent, and the log's lines.
#include "core/base/Text.h"
#include "core/health/HealthVerdict.h"
#include "core/l10n/Localizer.h"

namespace dezor {

// "延迟 23ms 抖动 2ms 丢包 0%" / "Delay 23ms Jitter 2ms Loss 0%": the delay as
// the batch test shows one (0.9 times the median round trip, truncated). While
// nothing was measured yet: "正在检测连接质量" / "Checking connection quality".
Text HealthPanelText(const Localizer& localizer, const HealthFigures& figures);

// The no-signal balloon's title and text.
Text NoSignalBalloonTitle(const Localizer& localizer);
Text NoSignalBalloonText(const Localizer& localizer);

// The figures as the diagnostics log writes them: "median 26 ms, jitter 2 ms,
// loss 0 % of 30 samples".
Text HealthLogFigures(const HealthFigures& figures);

}  // namespace dezor
