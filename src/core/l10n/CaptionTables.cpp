/*
 * Holds the wording of two windows as constant rows that pair a control's name with a Simplified
 * and an English text. ChangeLanguage walks each table from top to bottom and makes one caption
 * per row. For Traditional Chinese it converts the Simplified text, so a new control needs a
 * single row here and no third column.
 */
#include "core/l10n/CaptionTables.h"

namespace dezor {

namespace {

// Login window (Tfrmlogin).
constexpr CaptionRow kLoginWindowCaptions[] = {
    {u"Caption", u"Dezor v2.1", u"Dezor Network Game Client v2.1"},
    {u"sLabel1", u"用户名:", u"UserName:"},
    {u"sLabel2", u"密  码:", u"Password:"},
    {u"sLabel3", u"语  言:", u"Language:"},
    {u"chkpass", u"记住密码", u"save pass"},
    {u"sButton1", u"注册用户", u"Register"},
    {u"sButton2", u"充值续费", u"Top Up"},
    {u"sButton3", u"官方网站", u"Website"},
    {u"sButton4", u"联系客服", u"Service QQ"},
    {u"btn_login", u"登  录", u"Login"},
    {u"btn_exit", u"关  闭", u"Cancel"},
    {u"Label3", u"欢迎使用Dezor v2.1", u"Welcome to use Dezor Network Game Client v2.1"},
    {u"sGroupBox1", u"登录", u"Login"},
};

// Main window (Tfrmmain).
constexpr CaptionRow kMainWindowCaptions[] = {
    {u"Caption", u"Dezor v2.1", u"Dezor Network Game Client v2.1"},
    {u"sLabel2", u"地区:", u"Area:"},
    {u"sLabel3", u"线路:", u"Line:"},
    {u"sLabel4", u"模式:", u"Mode:"},
    {u"sLabel5", u"游戏名称:", u"GameName:"},
    {u"sLabel6", u"线路区域:", u"LineArea:"},
    {u"sLabel7", u"游戏区服:", u"GameClass:"},
    {u"addgame", u"选择游戏", u"SelectGame"},
    {u"gamenameinfo", u"请选择游戏", u"please select game"},
    {u"sTabSheet1", u"游戏加速", u"GameSpeed"},
    {u"sTabSheet2", u"综合应用", u"TotalApp"},
    {u"rb_pptp", u"模式一", u"Mode1"},
    {u"rb_lp2p", u"模式二", u"Mode2"},
    {u"rb_mod3", u"模式三", u"Mode3"},
    {u"rb_mod4", u"模式四", u"Mode4"},
    {u"routetype", u"全部游戏", u"global"},
    {u"sCheckBox1", u"增强加密", u"128bit Encryption"},
    {u"btn_speed", u"批量测速", u"Bat Speed"},
    {u"cesu", u"单个测速", u"Speed test"},
    {u"statuslabel", u"未连接", u"Disconnected"},
    {u"protocollabel", u"连接方式: 自动", u"Mode: auto"},
    {u"vt1.Columns[0]", u"线路名称", u"Line name"},
    {u"vt1.Columns[1]", u"延时(ms)", u"Delay(ms)"},
    {u"vt1.Columns[2]", u"在线率", u"Online rate"},
    {u"vt1.Columns[3]", u"模式二", u"Mode2"},
    {u"N2", u"用户管理", u"User Management"},
    {u"N11", u"注册用户", u"Register"},
    {u"N3", u"充值续费", u"Top Up"},
    {u"N4", u"修改密码", u"Update Password"},
    {u"H1", u"使用帮助", u"Help"},
    {u"V1", u"使用教程", u"Tutorial"},
    {u"A1", u"常见问题", u"FAQ"},
    {u"N12", u"用户须知", u"Readme"},
    {u"N13", u"新闻公告", u"News"},
    {u"N1", u"关于", u"About"},
    {u"O1", u"刷新线路", u"Refresh line"},
    {u"N14", u"刷新线路", u"Refresh line"},
    {u"N15", u"高级设置", u"Advanced settings"},
    {u"viewlog", u"查看日志", u"View log"},
    {u"fastestline", u"连接最快线路", u"Connect fastest"},
    {u"fastestline2", u"连接最快线路", u"Connect fastest"},
    {u"quality", u"连接质量", u"Connection quality"},
    {u"quality2", u"连接质量", u"Connection quality"},
    {u"N16", u"高级设置", u"Advanced settings"},
    {u"N17", u"单个测速", u"Speed test"},
    {u"N18", u"启动加速", u"Connect"},
    {u"N19", u"复制线路名称", u"copy line name"},
    {u"N9", u"显示主界面", u"Show Main Window"},
    {u"N7", u"退出", u"Exit"},
    {u"N8", u"关于", u"About"},
    {u"btn_conn", u"启动加速", u"Connect"},
    {u"btn_disconn", u"停止加速", u"Disconnect"},
    {u"linenamesearch", u"搜索", u"Search"},
};

}  // namespace

// The span views an array with static lifetime, so a caller may keep it. Names are unique within a
// table but not across the two: sLabel2 is the password label here and the area label in the main
// window, so the tables must stay apart.
std::span<const CaptionRow> LoginWindowCaptionTable() { return kLoginWindowCaptions; }

// The btn_speed row repeats the two texts of BatchLatencyEngine::StartCaption, which the batch
// test shows when it stops, so both places need the same edit. Controls that share a wording, such
// as O1 and N14, have a row each.
std::span<const CaptionRow> MainWindowCaptionTable() { return kMainWindowCaptions; }

}  // namespace dezor
