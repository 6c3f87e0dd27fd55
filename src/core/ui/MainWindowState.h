#pragma once
// The controls of the main window (Tfrmmain) with their design state: the
// visible layout, the main menu `mm1`, the tray menu `taskmenu1` and the line
// tree's menu `linemenu`. Captions are the Simplified Chinese design texts
// until a language is applied.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/lines/LineTree.h"
#include "core/ui/ControlState.h"

namespace dezor {

// Main menu `mm1`.
struct MainMenuState {
  MenuItem N2{u"帐户管理"};
  MenuItem N11{u"注册用户"};
  MenuItem N3{u"充值续费"};
  MenuItem N4{u"修改密码"};
  MenuItem N10{u"登录查询", false};
  MenuItem H1{u"使用帮助", false};
  MenuItem V1{u"使用教程"};
  MenuItem A1{u"常见问题"};
  MenuItem N12{u"用户须知"};
  MenuItem N13{u"新闻公告"};
  MenuItem N1{u"关于"};
  MenuItem O1{u"刷新线路"};
  MenuItem N14{u"刷新线路"};
  MenuItem L2TPQ1{u"L2TP强制生效", false};
  MenuItem N15{u"高级设置"};
  MenuItem onechangeline{u"一键换IP", false};
  MenuItem viewlog{u"查看日志"};  // opens the diagnostics log file
  // The line a batch test found fastest, connected; usable once a batch test
  // measured a line of the tree, and while no connection is being made or up.
  MenuItem fastestline{u"连接最快线路", true, false};
  MenuItem quality{u"连接质量"};  // the connection quality window
};

// Tray menu `taskmenu1`.
struct TrayMenuState {
  MenuItem N9{u"显示主界面"};
  MenuItem N5{u"连接", false};
  MenuItem N6{u"断开", false};
  MenuItem N16{u"高级设置"};
  MenuItem fastestline2{u"连接最快线路", true, false};  // as `fastestline`
  MenuItem quality2{u"连接质量"};                       // as `quality`
  MenuItem N8{u"关于"};
  MenuItem N7{u"退出"};
};

// Line tree menu `linemenu`.
struct LineMenuState {
  MenuItem N17{u"单个测速"};
  MenuItem N18{u"启用连接"};
  MenuItem N19{u"复制线路名称"};
};

enum class MainWindowStage { Starting, Running, Closing };

struct MainWindowState {
  Text caption;  // the application title

  // Banner and pages of the control server.
  Browser web1;
  Browser web2;  // news
  Browser web3;  // on the general tab

  // Tab control: page 0 `sTabSheet2` (general), page 1 `sTabSheet1` (games).
  PageControl sPageControl1;
  Label sTabSheet2{u"综合应用"};
  Label sTabSheet1{u"游戏加速"};
  // The picture each tab shows of its strip of 150 x 26 pictures, in page
  // order (sTabSheet2, sTabSheet1): ShowActiveTabPictures.
  std::array<int, 2> tabPictures{1, 0};
  // The route type: a hidden drop-down list. Entry 0 is the all-games entry;
  // until the route lists arrive the list holds only its design item.
  ComboBox routetype{{u"全部游戏"}, std::nullopt, {}, false};
  Label sLabel6{u"线路区域："};
  Label gameareainfo;
  Label sLabel5{u"游戏名称："};
  Label gamenameinfo{u"请选择游戏"};
  Label sLabel7{u"游戏区服："};
  Label gameclassinfo;
  Button addgame{u"选择游戏"};

  // Area, line and mode.
  Label GroupBox2;
  Label sLabel2{u"地区："};
  ComboBox AreaTxt2;
  Label sLabel3{u"线路："};
  ComboBox IPAddrTxt;
  Label sLabel4{u"模式："};
  CheckBox rb_pptp{u"模式一", true};
  CheckBox rb_lp2p{u"模式二"};
  CheckBox rb_mod3{u"模式三", false, true, false};
  CheckBox rb_mod4{u"模式四", false, true, false};
  Button btn_speed{u"批量测速"};
  Button cesu{u"单个测速"};
  CheckBox sCheckBox1{u"增强加密", false, false};  // hidden

  Button btn_conn{u"启动加速"};
  Button btn_disconn{u"停止加速", true, false};

  // Line search and the line tree.
  Edit linenametxt;
  Button linenamesearch{u"搜索"};
  std::vector<ListColumn> vt1Columns{
      {u"线路名称", 170}, {u"延时(ms)", 80}, {u"在线率", 70}, {u"模式二", 60}};
  // The rows with their records, the focused row and the header's sort state.
  LineTree vt1;
  // Grows whenever a row's content, the rows' order or their number changed, so
  // the window repaints the rows it shows.
  std::uint32_t vt1Revision = 0;
  bool vt1Enabled = true;  // the connection locks the tree

  // Status strip `Panel1`.
  Label statuslabel{u"未连接"};
  Label protocollabel{u"连接方式:自动"};
  Label linelabel;
  // The line's health while connected (empty otherwise), coloured by verdict.
  Label healthlabel;
  Label localiplabel;
  Label datalabel;
  Label userlabel;

  // The status bar `StatusBar1`: hidden, its panels hold texts the client
  // keeps up to date (panel 0 the connection state).
  Label StatusBar1_Panel0{{}, false};
  Label StatusBar1_Panel1{{}, false};
  Label StatusBar1_Panel2{{}, false};
  // Hidden holders of state, never shown: the game box the connection locks,
  // the area-bar button and the IP changer's connect button.
  ComboBox com_game{{}, std::nullopt, {}, false};
  Button btn_zz{u"zz", false};
  Button btn_conn2{u"l2tp", false};

  MainMenuState mm1;
  TrayMenuState taskmenu1;
  LineMenuState linemenu;

  // Application hint timing (ms) and the tab control's background.
  int hintPause = 0;
  int hintHidePause = 10000;
  int hintShortPause = 100;
  Rgb tabColor{237, 232, 200};

  Request focusIPAddrTxt;  // move the keyboard focus to the line box
  Request focusvt1;  // move the keyboard focus to the line tree
  Request minimize;  // minimize the window
  Request minimizeToTray;  // minimize the window to the notification area
  Request restore;   // bring the application back from the tray
  // Where the window is in its life: starting (login, create step), running
  // (shown after an accepted login) or closing (the close step has begun).
  MainWindowStage stage = MainWindowStage::Starting;
  // Set by the close step: the window is gone and the process ends with it.
  std::optional<int> exitCode;
};

// The tab change rule of `sPageControl1`: the active tab shows picture 1 of
// its strip, the other tab picture 0.
inline void ShowActiveTabPictures(MainWindowState& state) {
  for (std::size_t page = 0; page < state.tabPictures.size(); ++page) {
    state.tabPictures[page] = static_cast<int>(page) == state.sPageControl1.activePage ? 1 : 0;
  }
}

}  // namespace dezor
