/*
 * Fills the game chooser's captions and pages, and turns a choice into changes of the main
 * window's state. A choice arrives as a completed browser navigation, whose details are read from
 * the session, or as a click on the button. Both paths end in FinishChoice, which shows a message
 * and then asks for the window to close.
 */
#include "core/ui/GameChooserModel.h"

#include "core/lines/GameChooserLink.h"
#include "core/lines/GameRoutes.h"
#include "core/ui/GameChoiceTexts.h"
#include "core/ui/MessageBoxes.h"
#include "core/ui/WebAddress.h"

namespace dezor {

namespace {

constexpr MessageTexts kCaption{u"选择游戏", u"select game"};
constexpr MessageTexts kHotTab{u"热门游戏", u"hot game"};
constexpr MessageTexts kListTab{u"游戏大全", u"game list"};
constexpr MessageTexts kOtherTab{u"其它游戏", u"other game"};
constexpr MessageTexts kOtherHint{
    u"如果游戏大全中没有包含您所玩的游戏，请选择点击  \"其他所有游戏\"  即可;也可以联系客服手动添加",
    u"If the game does not include the game list, please contact customer service or click on "
    u"all other games"};

// The same in every language.
constexpr char16_t kHotPagePath[] = u"/sysadmin/gameapi/hotzelvo21.php";
constexpr char16_t kListPagePath[] = u"/sysadmin/gameapi/gamelistzelvo21.php";

}  // namespace

void GameChooserModel::FormShow() {
  const Localizer& l = context_.localizer;
  state_.caption = kCaption.In(l);
  state_.sTabSheet1.text = kHotTab.In(l);
  state_.sTabSheet2.text = kListTab.In(l);
  state_.sTabSheet3.text = kOtherTab.In(l);
  state_.sLabel1.text = kOtherHint.In(l);
  state_.sBitBtn1.text = kAllOtherGames.In(l);
  // The address is read at this moment, so the session must hold the control server before the
  // window is shown.
  const Text server = u"http://" + context_.session.ControlServerAddress;
  NavigateToWebAddress(state_.wb1, server + kHotPagePath);
  NavigateToWebAddress(state_.wb2, server + kListPagePath);
}

void GameChooserModel::PagePicked(TextView url) {
  Session& session = context_.session;
  const GamePick pick = GameChooserLink(url, session);
  // A navigation that picks nothing leaves the main window as it is and the chooser open.
  if (pick == GamePick::kNotAPick) return;
  // A pick that is not complete skips the labels, but still gets the message and closes the
  // chooser.
  if (pick == GamePick::kComplete) {
    mainWindow_.gamenameinfo.text = session.ChosenGameName;
    mainWindow_.gameareainfo.text = session.ChosenGameArea;
    mainWindow_.gameclassinfo.text = session.ChosenGameServer;
    const int routeType = FindRouteType(mainWindow_.routetype.items, session.ChosenRouteName);
    // A negative index becomes no selection, so SelectedText then gives the box's own text.
    mainWindow_.routetype.selected = routeType >= 0 ? std::optional<int>(routeType) : std::nullopt;
    mainWindow_.addgame.text = kChangeGame.In(context_.localizer);
  }
  FinishChoice();
}

void GameChooserModel::sBitBtn1Click() {
  ComboBox& routetype = mainWindow_.routetype;
  // Takes the first route type whatever was selected before; an empty list gets no selection, as
  // index 0 would name no item.
  routetype.selected = routetype.items.empty() ? std::nullopt : std::optional<int>(0);
  mainWindow_.gameareainfo.text.clear();
  mainWindow_.gameclassinfo.text.clear();
  mainWindow_.gamenameinfo.text = kAllOtherGames.In(context_.localizer);
  mainWindow_.addgame.text = kChangeGame.In(context_.localizer);
  FinishChoice();
}

void GameChooserModel::sPageControl1Change(int page) {
  // Any other page number is ignored before the state changes, so exactly one page's controls stay
  // visible after a change.
  if (page < 0 || page > 2) return;
  state_.sPageControl1.activePage = page;
  state_.wb1.visible = page == 0;
  state_.wb2.visible = page == 1;
  state_.sLabel1.visible = page == 2;
  state_.sBitBtn1.visible = page == 2;
}

void GameChooserModel::sTabSheet1MouseEnter() { state_.focusWb1.Raise(); }

void GameChooserModel::CloseBoxClick() { state_.closeRequested = true; }

void GameChooserModel::FinishChoice() {
  ShowPlainMessage(context_, kGameChosenMessage.In(context_.localizer));
  state_.closeRequested = true;
}

}  // namespace dezor
