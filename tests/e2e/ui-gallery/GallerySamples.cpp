/*
 * Builds the plain data that dresses each gallery window in one language. Each builder starts from
 * Named, fills in what both languages share, and for Chinese returns early; only the English path
 * goes on to the full set of captions. Entries are keyed by resource control IDs, so a builder
 * works only with the dialog template it names. No window is touched here: GalleryWindow later
 * applies the lists, and for the main window keeps reading rows and tabs from its sample while it
 * runs. GallerySamples calls the builders with one language flag and fixes their order.
 */
#include "GallerySamples.h"

#include "win32ui/res/ControlIds.h"

namespace dezor::gallery {

namespace {

// Cells stand in the order of the columns set in Main: line name, delay, online rate, mode two.
// The rows are the same in both languages, so the English list shows Chinese line names too. They
// mix short and long names, and numeric delays with NA and Unknown.
const std::vector<std::array<Text, 4>> kRows = {
    {u"电信-上海01", u"32", u"98%", u"是"},     {u"电信-上海02", u"45", u"100%", u"是"},
    {u"电信-江苏扬州BGP", u"213", u"87%", u"否"}, {u"联通-北京03", u"266", u"92%", u"是"},
    {u"移动-广州多线", u"NA", u"75%", u"否"},     {u"Telecom-HK-Premium", u"Unknown", u"60%", u"否"},
};

// Fields not set here keep their defaults, and those have a meaning later: an empty title leaves
// the window's caption as it is, and empty lists change nothing. Only the pointer to the name is
// stored, so it must outlive the sample; the callers pass string literals.
WindowSample Named(const char* name, int templateId) {
  WindowSample sample;
  sample.name = name;
  sample.templateId = templateId;
  return sample;
}

WindowSample Login(bool english) {
  WindowSample sample = Named("login", IDD_LOGIN);
  sample.boldControls = {IDC_btn_login, IDC_btn_exit};
  sample.redControls = {IDC_Label3};
  // The selection is a zero-based index into the items beside it: 0 picks the first entry for
  // Chinese, 1 picks English. The items themselves are not translated.
  sample.combos = {{IDC_lang, {u"简体中文", u"English", u"繁体中文"}, english ? 1 : 0}};
  // Contents that both languages share, so they are set before the branch.
  sample.texts = {{IDC_edt_user, u"demo2024"}, {IDC_edt_pass, u"secret"}, {IDC_wb1, u"wb1: banner page"}};
  if (!english) {
    sample.title = u"Dezor v2.1";
    // This label is also in redControls, so the welcome text appears in red in either language.
    sample.texts.push_back({IDC_Label3, u"欢迎使用Dezor v2.1"});
    return sample;
  }
  sample.title = u"Dezor Network Game Client v2.1";
  // Appended rather than assigned, because an assignment would drop the user name and the other
  // shared contents set above.
  sample.texts.insert(sample.texts.end(), {{IDC_sGroupBox1, u"Login"},
                                           {IDC_frmlogin_sLabel1, u"UserName:"},
                                           {IDC_frmlogin_sLabel2, u"Password:"},
                                           {IDC_frmlogin_sLabel3, u"Language:"},
                                           {IDC_chkpass, u"save pass"},
                                           {IDC_frmlogin_sButton1, u"Register"},
                                           {IDC_frmlogin_sButton2, u"Top Up"},
                                           {IDC_btn_login, u"Login"},
                                           {IDC_btn_exit, u"Cancel"},
                                           {IDC_Label3, u"Welcome to use Dezor Network Game Client v2.1"}});
  return sample;
}

// Called once for each page. The two samples differ only in name and gamePage; both carry the
// contents of both pages, so switching tabs in either window finds its texts filled.
WindowSample Main(bool english, bool gamePage) {
  // Both samples use the same template, so only the name keeps their screenshots apart.
  WindowSample sample = Named(gamePage ? "main-game-page" : "main", IDD_MAIN);
  sample.gamePage = gamePage;
  sample.boldControls = {IDC_btn_conn, IDC_btn_disconn};
  sample.redControls = {IDC_datalabel};
  sample.rows = kRows;
  sample.combos = {{IDC_AreaTxt2, {u"电信-华东", u"联通-华北"}, 0},
                   {IDC_IPAddrTxt, {u"电信-上海01", u"电信-上海02"}, 0}};
  // Labels that join a caption with a value are a single control, so the whole string is chosen by
  // language here and must not be added again in the English list below.
  sample.texts = {{IDC_web1, u"web1: banner page"},
                  {IDC_web2, u"web2: news page"},
                  {IDC_web3, u"web3: application page"},
                  {IDC_gameareainfo, u"电信一区"},
                  {IDC_gameclassinfo, u"艾欧尼亚"},
                  {IDC_localiplabel, english ? u"Local IP：10.8.0.12" : u"本地IP为：10.8.0.12"},
                  {IDC_userlabel, english ? u"UserName：demo2024  Valid until 2026-01-31"
                                          : u"用户名：demo2024  有效期至2026-01-31"},
                  {IDC_linelabel, english ? u"Line:电信-上海01" : u"当前节点：电信-上海01"},
                  {IDC_datalabel, english ? u"Data:2KB/13KB  Time:01:02:03" : u"已加速:2KB/13KB  在线时间:01:02:03"}};
  if (!english) {
    sample.title = u"Dezor v2.1";
    // The order is fixed by GalleryWindow::ShowPage: index 0 is the application page and index 1
    // the game page. Swapping the captions would put them over the wrong pages.
    sample.tabs = {u"综合应用", u"游戏加速"};
    // Chinese shows a chosen game, while English shows the prompt to select one, so the two
    // languages cover both states of this label.
    sample.texts.push_back({IDC_gamenameinfo, u"英雄联盟"});
    // The columns must match the cell order of kRows. The widths are unscaled and the same in both
    // languages, 170 + 80 + 70 + 60 = 380 in all, so a longer English heading gets no extra room.
    sample.columns = {{u"线路名称", 170}, {u"延时(ms)", 80}, {u"在线率", 70}, {u"模式二", 60}};
    return sample;
  }
  sample.title = u"Dezor Network Game Client v2.1";
  sample.tabs = {u"TotalApp", u"GameSpeed"};
  sample.columns = {{u"Line name", 170}, {u"Delay(ms)", 80}, {u"Online rate", 70}, {u"Mode2", 60}};
  sample.texts.insert(sample.texts.end(), {{IDC_frmmain_sLabel2, u"Area:"},
                                           {IDC_frmmain_sLabel3, u"Line:"},
                                           {IDC_frmmain_sLabel4, u"Mode:"},
                                           {IDC_frmmain_sLabel5, u"GameName:"},
                                           {IDC_frmmain_sLabel6, u"LineArea:"},
                                           {IDC_frmmain_sLabel7, u"GameClass:"},
                                           {IDC_addgame, u"SelectGame"},
                                           {IDC_gamenameinfo, u"please select game"},
                                           {IDC_rb_pptp, u"Mode1"},
                                           {IDC_rb_lp2p, u"Mode2"},
                                           {IDC_rb_mod3, u"Mode3"},
                                           {IDC_rb_mod4, u"Mode4"},
                                           {IDC_btn_speed, u"Bat Speed"},
                                           {IDC_cesu, u"Speed test"},
                                           {IDC_statuslabel, u"Disconnected"},
                                           {IDC_protocollabel, u"Mode: auto"},
                                           {IDC_btn_conn, u"Connect"},
                                           {IDC_btn_disconn, u"Disconnect"},
                                           {IDC_linenamesearch, u"Search"}});
  // Filled for English only; with the list empty, the Chinese menu keeps the captions of its
  // resource. IDM_O1 and IDM_N14 are two separate items that share a caption, not a repeated
  // entry. None of these items is among those GalleryWindow hides.
  sample.menuTexts = {{IDM_N2, u"User Management"}, {IDM_N11, u"Register"},     {IDM_N3, u"Top Up"},
                      {IDM_N4, u"Update Password"}, {IDM_O1, u"Refresh line"},  {IDM_N14, u"Refresh line"},
                      {IDM_N15, u"Advanced settings"}};
  return sample;
}

WindowSample Register(bool english) {
  WindowSample sample = Named("register", IDD_REGISTER);
  // Applies to both languages: Chinese colours the template's own caption, English the text given
  // below.
  sample.redControls = {IDC_TForm2_sLabel9};
  sample.texts = {{IDC_TForm2_UserID, u"newuser01"}, {IDC_TForm2_Email_Address, u"newuser01@example.com"}};
  // Chinese leaves with an empty title, so the window keeps the caption of its template.
  if (!english) return sample;
  sample.title = u"Register";
  // The order of the entries does not matter, since each addresses its own control; label 8 before
  // label 7 is harmless.
  sample.texts.insert(sample.texts.end(), {{IDC_TForm2_sLabel1, u"UserName:"},
                                           {IDC_TForm2_sLabel2, u"Password:"},
                                           {IDC_TForm2_sLabel3, u"Confirm Password:"},
                                           {IDC_TForm2_sLabel4, u"Full name:"},
                                           {IDC_TForm2_sLabel5, u"Phone:"},
                                           {IDC_TForm2_sLabel6, u"E-Mail:"},
                                           {IDC_TForm2_sLabel8, u"QQ:"},
                                           {IDC_TForm2_sLabel7, u"Address:"},
                                           {IDC_TForm2_sLabel9, u"need to fill in 1"},
                                           {IDC_TForm2_sButton1, u"Submit"},
                                           {IDC_TForm2_sButton2, u"Cancel"}});
  return sample;
}

// Only the user ID gets sample contents, in both languages; the rest of the English list is
// captions.
WindowSample Password(bool english) {
  WindowSample sample = Named("password", IDD_PASSWORD);
  sample.texts = {{IDC_TForm4_UserID, u"demo2024"}};
  if (!english) return sample;
  sample.title = u"Update Password";
  sample.texts.insert(sample.texts.end(), {{IDC_TForm4_sLabel1, u"UserID:"},
                                           {IDC_TForm4_sLabel2, u"Password:"},
                                           {IDC_TForm4_sLabel3, u"New Password:"},
                                           {IDC_TForm4_sLabel4, u"Confirm Password:"},
                                           {IDC_TForm4_sButton1, u"Submit"},
                                           {IDC_TForm4_sButton2, u"Cancel"}});
  return sample;
}

WindowSample Update(bool english) {
  WindowSample sample = Named("update", IDD_UPDATE);
  sample.redControls = {IDC_TForm6_sLabel1};
  if (!english) return sample;
  sample.title = u"Update";
  // A plain assignment is enough here, as nothing was put into texts before it. The two adjacent
  // literals join into one string, and the space that ends the first keeps the words apart. This
  // is by far the longest caption of the samples, so it shows early whether the label wraps or
  // clips.
  sample.texts = {{IDC_TForm6_sLabel1, u"There have been updated version, the old version may not be available, we "
                                       u"strongly recommend that you download the latest version"},
                  {IDC_TForm6_sButton1, u"Download"},
                  {IDC_TForm6_sButton2, u"Cancel"}};
  return sample;
}

WindowSample Settings(bool english) {
  WindowSample sample = Named("settings", IDD_SETTINGS);
  // Index 3 counts from zero: F6 is 0, F7 is 1, F8 is 2, so F9 is selected. Inserting a key before
  // it would silently move the selection.
  sample.combos = {{IDC_TForm7_shortcutname,
                    {u"F6", u"F7", u"F8", u"F9", u"F10", u"F11", u"F12", u"HOME", u"END"}, 3}};
  if (!english) return sample;
  sample.title = u"Advanced settings";
  // Some captions occur twice, such as "seconds" and the cache cleaning option, because they
  // belong to different controls in different groups. Each needs its own entry, or that control
  // would keep its Chinese caption.
  sample.texts = {{IDC_TForm7_sGroupBox1, u"Auto Change IP setting"},
                  {IDC_TForm7_aclcheck, u"Enable Auto Change IP"},
                  {IDC_TForm7_sLabel1, u"Interval:"},
                  {IDC_TForm7_sLabel2, u"seconds"},
                  {IDC_TForm7_sLabel4, u"seconds"},
                  {IDC_TForm7_acldelcheck, u"Auto clean  IE cache and Cookies when change ip"},
                  {IDC_TForm7_shortcutdelcheck, u"Auto clean  IE cache and Cookies when change ip"},
                  {IDC_TForm7_sGroupBox2, u"Change Line Hotkey setting"},
                  {IDC_TForm7_shortcutkeycheck, u"Enable Hotkey"},
                  {IDC_TForm7_sButton1, u"OK"},
                  {IDC_TForm7_sButton2, u"Cancel"},
                  {IDC_TForm7_sGroupBox3, u"Auto Redial"},
                  {IDC_TForm7_redialcheck, u"Enable auto redial"},
                  {IDC_TForm7_sLabel3, u"redial interval:"},
                  {IDC_TForm7_stoplocalcheck, u"Automatically disable local networks when disconnected"},
                  {IDC_TForm7_sGroupBox4, u"Other"},
                  {IDC_TForm7_taskmincheck, u"Minimized to the tray After successful"},
                  {IDC_TForm7_sGroupBox5, u"DNS Settings"},
                  {IDC_TForm7_sRadioButton2, u"set default DNS settings"},
                  {IDC_TForm7_sRadioButton3, u"Set to GoogleDNS(8.8.8.8,8.8.4.4)"},
                  {IDC_TForm7_sRadioButton4, u"Set to OpenDNS(208.67.222.222,208.67.220.220)"},
                  {IDC_TForm7_sRadioButton5, u"Set to security DNS(114.114.114.119,114.114.115.119)"},
                  {IDC_TForm7_sRadioButton7, u"Set to Ali DNS(223.5.5.5,223.6.6.6)"},
                  {IDC_TForm7_sRadioButton6, u"Custom setting:"}};
  return sample;
}

}  // namespace

// The main window comes twice, first with the application page and then with the game page, which
// makes seven samples. Each call builds a new vector, so callers may change or move from the
// result freely.
std::vector<WindowSample> GallerySamples(bool english) {
  return {Main(english, false), Main(english, true), Login(english),     Register(english),
          Password(english),    Update(english),     Settings(english)};
}

}  // namespace dezor::gallery
