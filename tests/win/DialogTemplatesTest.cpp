// The client's dialog templates as compiled into a program: sizes of the
// design, controls that fit the client area without overlapping, the styles
// the windows rely on, and captions that survived the resource compiler.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>
#include <vector>

#include "win32ui/DialogTemplate.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {
namespace {

const int kDialogs[] = {IDD_MAIN,   IDD_LOGIN,    IDD_REGISTER,    IDD_PASSWORD,
                        IDD_UPDATE, IDD_SETTINGS, IDD_GAMECHOOSER, IDD_HEALTH};

// Controls of the main window's game-routing page and of its other page;
// only one page is shown at a time.
const std::set<int> kGamePage = {IDC_sTabSheet1,      IDC_routetype,    IDC_addgame,
                                 IDC_frmmain_sLabel6, IDC_gameareainfo, IDC_frmmain_sLabel5,
                                 IDC_gamenameinfo,    IDC_frmmain_sLabel7, IDC_gameclassinfo};
const std::set<int> kAppPage = {IDC_sTabSheet2, IDC_web3};

DialogTemplate Load(int id) {
  auto layout = LoadDialogTemplate(GetModuleHandleW(nullptr), id);
  EXPECT_TRUE(layout.has_value()) << "dialog " << id;
  return layout.value_or(DialogTemplate{});
}

bool Visible(const DialogItemTemplate& item) { return (item.style & WS_VISIBLE) != 0; }

// Group boxes, the tab control and panels lie under other controls.
bool IsContainer(const DialogItemTemplate& item) {
  if (item.windowClass == u"Button" && (item.style & BS_TYPEMASK) == BS_GROUPBOX) return true;
  if (item.windowClass == u"SysTabControl32") return true;
  return (item.style & WS_CLIPSIBLINGS) != 0;
}

// A drop-down list's template height includes its list; on screen only the
// selection field takes room.
RECT ScreenRect(const DialogItemTemplate& item) {
  RECT rect = item.rect;
  if (item.windowClass == u"ComboBox") rect.bottom = std::min<LONG>(rect.bottom, rect.top + 26);
  return rect;
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The controls shown together: the visible ones, or for the main window with
// its game page chosen, the game page instead of the other page.
std::vector<DialogItemTemplate> Shown(const DialogTemplate& layout, bool gamePage) {
  std::vector<DialogItemTemplate> shown;
  for (const auto& item : layout.items) {
    bool show = Visible(item);
    if (gamePage && kGamePage.count(item.id)) show = true;
    if (gamePage && kAppPage.count(item.id)) show = false;
    if (show) shown.push_back(item);
  }
  return shown;
}

TEST(DialogTemplatesTest, ControlIdsAreUniqueWithinEachDialog) {
  for (const int dialog : kDialogs) {
    const DialogTemplate layout = Load(dialog);
    ASSERT_FALSE(layout.items.empty()) << dialog;
    std::set<int> seen;
    for (const auto& item : layout.items) {
      EXPECT_TRUE(seen.insert(item.id).second) << "dialog " << dialog << " repeats id " << item.id;
    }
  }
}

TEST(DialogTemplatesTest, ShownControlsFitTheClientAreaAndDoNotOverlap) {
  struct Case {
    int dialog;
    bool gamePage;
  };
  const Case cases[] = {{IDD_MAIN, false}, {IDD_MAIN, true}, {IDD_LOGIN, false},
                        {IDD_REGISTER, false}, {IDD_PASSWORD, false}, {IDD_UPDATE, false},
                        {IDD_SETTINGS, false}, {IDD_GAMECHOOSER, false}, {IDD_HEALTH, false}};
  for (const auto& [dialog, gamePage] : cases) {
    const DialogTemplate layout = Load(dialog);
    const RECT client{0, 0, layout.size.cx, layout.size.cy};
    const auto shown = Shown(layout, gamePage);
    for (const auto& item : shown) {
      // The login banner is 352 pixels wide in a 349-pixel window by design.
      if (item.id == IDC_wb1) continue;
      const RECT rect = ScreenRect(item);
      EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right && rect.bottom <= client.bottom)
          << "dialog " << dialog << ": control " << item.id << " leaves the client area";
    }
    for (size_t a = 0; a < shown.size(); ++a) {
      for (size_t b = a + 1; b < shown.size(); ++b) {
        if (IsContainer(shown[a]) || IsContainer(shown[b])) continue;
        EXPECT_FALSE(Overlap(ScreenRect(shown[a]), ScreenRect(shown[b])))
            << "dialog " << dialog << (gamePage ? " (game page)" : "") << ": controls " << shown[a].id << " and "
            << shown[b].id << " overlap";
      }
    }
  }
}

TEST(DialogTemplatesTest, WindowsAndFixedControlsHaveTheDesignSizes) {
  struct Case {
    int dialog;
    int id;  // 0: the client area
    int width;
    int height;
  };
  const Case cases[] = {
      {IDD_MAIN, 0, 796, 533},          {IDD_MAIN, IDC_web1, 790, 75},        {IDD_MAIN, IDC_sPageControl1, 383, 105},
      {IDD_MAIN, IDC_GroupBox2, 383, 88}, {IDD_MAIN, IDC_web2, 383, 220},     {IDD_MAIN, IDC_btn_conn, 130, 45},
      {IDD_MAIN, IDC_btn_disconn, 130, 45}, {IDD_MAIN, IDC_vt1, 401, 282},    {IDD_MAIN, IDC_Panel1, 790, 38},
      {IDD_LOGIN, 0, 349, 268},         {IDD_LOGIN, IDC_wb1, 352, 80},        {IDD_REGISTER, 0, 287, 381},
      {IDD_PASSWORD, 0, 290, 181},      {IDD_UPDATE, 0, 379, 94},
      {IDD_SETTINGS, 0, 644, 413},      {IDD_GAMECHOOSER, 0, 526, 368},       {IDD_HEALTH, 0, 520, 320},      {IDD_SETTINGS, IDC_TForm7_sGroupBox2, 310, 69},
      {IDD_SETTINGS, IDC_TForm7_sGroupBox5, 310, 173}, {IDD_SETTINGS, IDC_TForm7_sButton1, 100, 25},
  };
  for (const auto& [dialog, id, width, height] : cases) {
    const DialogTemplate layout = Load(dialog);
    SIZE size = layout.size;
    if (id != 0) {
      const auto* item = layout.Find(id);
      ASSERT_NE(item, nullptr) << "dialog " << dialog << " lacks control " << id;
      size = SIZE{item->rect.right - item->rect.left, item->rect.bottom - item->rect.top};
    }
    EXPECT_EQ(size.cx, width) << "dialog " << dialog << " control " << id;
    EXPECT_EQ(size.cy, height) << "dialog " << dialog << " control " << id;
  }
}

TEST(DialogTemplatesTest, ControlsCarryTheStylesTheWindowsRelyOn) {
  struct Case {
    int dialog;
    int id;  // 0: the dialog itself
    DWORD required;
    DWORD forbidden;
  };
  const Case cases[] = {
      {IDD_MAIN, 0, WS_SYSMENU | WS_MINIMIZEBOX, WS_MAXIMIZEBOX | WS_THICKFRAME | WS_VISIBLE},
      {IDD_LOGIN, 0, WS_SYSMENU, WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_VISIBLE},
      {IDD_LOGIN, IDC_edt_pass, ES_PASSWORD, 0},
      {IDD_SETTINGS, 0, WS_SYSMENU, WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_VISIBLE},
      {IDD_SETTINGS, IDC_TForm7_sRadioButton2, BS_AUTORADIOBUTTON | WS_GROUP, 0},
      {IDD_SETTINGS, IDC_TForm7_dnsiptxt, WS_GROUP, 0},
      {IDD_LOGIN, IDC_lang, CBS_DROPDOWNLIST, 0},
      {IDD_LOGIN, IDC_btn_login, BS_DEFPUSHBUTTON, 0},
      {IDD_LOGIN, IDC_chkstatus, 0, WS_VISIBLE},
      {IDD_LOGIN, IDC_frmlogin_sButton3, 0, WS_VISIBLE},
      {IDD_LOGIN, IDC_frmlogin_sButton4, 0, WS_VISIBLE},
      {IDD_LOGIN, IDC_frmlogin_Button1, 0, WS_VISIBLE},
      {IDD_MAIN, IDC_vt1, LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL, 0},
      {IDD_MAIN, IDC_btn_disconn, WS_DISABLED, 0},
      {IDD_MAIN, IDC_rb_mod3, WS_DISABLED, 0},
      {IDD_MAIN, IDC_rb_mod4, WS_DISABLED, 0},
      {IDD_MAIN, IDC_rb_pptp, WS_GROUP, 0},
      {IDD_MAIN, IDC_AreaTxt2, CBS_DROPDOWNLIST, 0},
      {IDD_MAIN, IDC_IPAddrTxt, CBS_DROPDOWNLIST, 0},
      {IDD_MAIN, IDC_sTabSheet1, 0, WS_VISIBLE},
      {IDD_MAIN, IDC_sCheckBox1, 0, WS_VISIBLE},
      {IDD_MAIN, IDC_btn_conn2, 0, WS_VISIBLE},
      {IDD_MAIN, IDC_AreaTxt, 0, WS_VISIBLE},
      {IDD_REGISTER, IDC_TForm2_Upassword, ES_PASSWORD, 0},
      {IDD_REGISTER, IDC_TForm2_Upassword2, ES_PASSWORD, 0},
      {IDD_PASSWORD, IDC_TForm4_Upassword, ES_PASSWORD, 0},
      {IDD_PASSWORD, IDC_TForm4_Upassword1, ES_PASSWORD, 0},
      {IDD_PASSWORD, IDC_TForm4_Upassword2, ES_PASSWORD, 0},
  };
  for (const auto& [dialog, id, required, forbidden] : cases) {
    const DialogTemplate layout = Load(dialog);
    DWORD style = layout.style;
    if (id != 0) {
      const auto* item = layout.Find(id);
      ASSERT_NE(item, nullptr) << "dialog " << dialog << " lacks control " << id;
      style = item->style;
    }
    EXPECT_EQ(style & required, required) << "dialog " << dialog << " control " << id;
    EXPECT_EQ(style & forbidden, 0u) << "dialog " << dialog << " control " << id;
  }
  EXPECT_TRUE(Load(IDD_LOGIN).exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(Load(IDD_REGISTER).exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(Load(IDD_MAIN).hasMenu);
}

// The templates are UTF-8; without the code page pragma the resource
// compiler would turn the Chinese captions into other characters.
TEST(DialogTemplatesTest, ChineseCaptionsSurviveTheResourceCompiler) {
  EXPECT_EQ(Load(IDD_LOGIN).Find(IDC_btn_login)->title, u"登  陆");
  EXPECT_EQ(Load(IDD_MAIN).Find(IDC_btn_conn)->title, u"启动加速");
  EXPECT_EQ(Load(IDD_REGISTER).title, u"帐户注册");
  EXPECT_EQ(Load(IDD_PASSWORD).Find(IDC_TForm4_sLabel4)->title, u"确认密码:");
  EXPECT_EQ(Load(IDD_UPDATE).Find(IDC_TForm6_sLabel1)->title, u"已经有新版，请立即下载更新，否则可能无法使用");
}

// Every cut of a real template, and data that is not an extended template,
// are refused without reading past the end.
TEST(DialogTemplatesTest, ParserRefusesTruncatedAndClassicTemplates) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(IDD_LOGIN), RT_DIALOG);
  ASSERT_NE(resource, nullptr);
  const auto* bytes = static_cast<const std::byte*>(LockResource(LoadResource(module, resource)));
  const DWORD size = SizeofResource(module, resource);
  ASSERT_TRUE(ParseDialogTemplate(std::span(bytes, size)).has_value());

  // The resource may end in up to three bytes of padding after the last
  // item; every cut into the items themselves must fail.
  for (DWORD cut = 0; cut + 3 < size; ++cut) {
    // Copy into an exactly sized buffer, so reading past it would be caught by
    // the parser's own bounds rather than by luck.
    const std::vector<std::byte> truncated(bytes, bytes + cut);
    EXPECT_FALSE(ParseDialogTemplate(truncated).has_value()) << "cut at " << cut << " of " << size;
  }

  std::vector<std::byte> classic(bytes, bytes + size);
  classic[2] = std::byte{0};  // signature no longer 0xFFFF
  classic[3] = std::byte{0};
  EXPECT_FALSE(ParseDialogTemplate(classic).has_value());
}

}  // namespace
}  // namespace dezor::win32ui
