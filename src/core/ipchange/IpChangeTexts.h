#pragma once
// What the IP change shows: its two status lines, the one-key lockout's
// refusal, and a hot key the system refused.
#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/AccountMessages.h"

namespace dezor {

inline constexpr MessageTexts kChangeStartsStatus{u"正在准备连接下一条线路",
                                                  u"ready to connect next line..."};
inline constexpr MessageTexts kCacheClearingStatus{u"正在清理缓存和cookies",
                                                   u"cleaning IE cache and cookies"};
inline constexpr MessageTexts kTooFrequentMessage{
    u"你更换IP太频繁了，别累坏了，请稍等一下即可",
    u"You replace the IP too much, do not tired, please wait a moment"};

// "热键 F9 已被其他程序占用，一键换IP不可用" and its English form.
Text HotKeyRefusedStatus(const Localizer& localizer, TextView hotKeyName);

}  // namespace dezor
