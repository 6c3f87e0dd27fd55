#pragma once
// The texts of the game choice that the main window and the game chooser
// share, each in Simplified Chinese and English (Traditional: converted).
#include "core/protocol/AccountMessages.h"

namespace dezor {

// The choice that routes every game but the listed ones through the tunnel:
// the chooser's button and, once chosen, the game name label.
inline constexpr MessageTexts kAllOtherGames{u"其它所有游戏", u"all other games"};
// The choose-game button once a game was chosen.
inline constexpr MessageTexts kChangeGame{u"更换游戏", u"ChangeGame"};
// After every choice in the chooser.
inline constexpr MessageTexts kGameChosenMessage{
    u"请您选择好游戏后，再选择一条合适的线路，最后点击启动加速",
    u"Please select a good game, then choose a suitable line, and finally click Connect"};

}  // namespace dezor
