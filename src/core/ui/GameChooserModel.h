#pragma once
// The game chooser (TForm5): two pages of the control server in embedded
// browsers ("热门游戏", "游戏大全") and a tab with the "其它所有游戏" button. A
// game is chosen by a navigation to a game-pick link (core/lines/
// GameChooserLink.h) in either page, or by the button; the choice goes into
// the main window's game labels, its route type and its choose-game button,
// and the chooser closes after a message.
//
// The window class calls FormShow when it is first shown, forwards the
// completed navigations of both browsers, the button, a tab change, the mouse
// entering the first tab and the close box, and renders from State().
#include "core/ui/ClientContext.h"
#include "core/ui/ControlState.h"
#include "core/ui/MainWindowState.h"

namespace dezor {

struct GameChooserState {
  Text caption{u"选择游戏"};
  PageControl sPageControl1;  // pages 0 sTabSheet1, 1 sTabSheet2, 2 sTabSheet3
  Label sTabSheet1{u"热门游戏"};
  Label sTabSheet2{u"游戏大全"};
  Label sTabSheet3{u"其它游戏"};
  // Each page's controls are shown only while their page is active.
  Browser wb1;                   // hot games, page 0
  Browser wb2{{}, {}, false};    // the game list, page 1
  // Page 2. Two ASCII quotation marks of its own, with two blanks outside each.
  Label sLabel1{u"如果游戏大全中没有包含您所玩的游戏，请选择点击  \"其他所有游戏\"  即可;也可以联系客服手动添加",
                false};
  Button sBitBtn1{u"其它所有游戏", false};

  Request focusWb1;  // give the hot-games page the keyboard focus (wheel scrolling)
  bool closeRequested = false;
};

class GameChooserModel {
 public:
  // `mainWindow` is the state of the main window the choice goes to; both
  // must outlive the model.
  GameChooserModel(ClientContext& context, MainWindowState& mainWindow)
      : context_(context), mainWindow_(mainWindow) {}

  const GameChooserState& State() const { return state_; }

  // Captions in the interface language, and the two pages.
  void FormShow();
  // A navigation of `wb1` or `wb2` completed at `url`.
  void wb1NavigateComplete2(TextView url) { PagePicked(url); }
  void wb2NavigateComplete2(TextView url) { PagePicked(url); }
  void sBitBtn1Click();  // "其它所有游戏"
  // Page `page` (0 to 2) chosen: its controls shown, the others' hidden.
  void sPageControl1Change(int page);
  void sTabSheet1MouseEnter();
  void CloseBoxClick();

 private:
  void PagePicked(TextView url);
  void FinishChoice();

  ClientContext& context_;
  MainWindowState& mainWindow_;
  GameChooserState state_;
};

}  // namespace dezor
