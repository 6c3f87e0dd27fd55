// DialogWindow under Wine: the windows get the design's pixel sizes at their
// DPI, the bold and regular fonts, the application icon, and messages reach
// the C++ object, for modal and modeless dialogs.
#include <gtest/gtest.h>

#include "win32ui/DialogWindow.h"
#include "win32ui/DpiScale.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {
namespace {

HINSTANCE Module() { return GetModuleHandleW(nullptr); }

// Lists the two controls the base has to give the bold font; the control ids belong to IDD_MAIN,
// so the class is opened with that template.
class BoldConnectButtons : public DialogWindow {
 protected:
  std::vector<int> BoldControls() const override { return {IDC_btn_conn, IDC_btn_disconn}; }
};

// Reads the weight back from the font the control really uses. A control without a font of its own
// gives 0, which fails a check for at least FW_BOLD (700).
LONG FontWeight(HWND control) {
  // WM_GETFONT only lends the handle, so it must not be deleted here.
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  LOGFONTW info{};
  if (!font || !GetObjectW(font, sizeof(info), &info)) return 0;
  return info.lfWeight;
}

// GetWindowRect answers in screen coordinates, while the template counts from the dialog's client
// corner. With that corner at (100, 50) on the screen, a control at (110, 70) comes out at (10,
// 20).
RECT ClientRectOf(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  // The rectangle is passed as two points, its top left and bottom right corners, hence the count
  // of 2; a null source window means the screen.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST(DialogWindowTest, ModelessDialogsTakeTheDesignPixelSizesAtTheirDpi) {
  for (const int dialogId : {IDD_MAIN, IDD_LOGIN, IDD_REGISTER, IDD_PASSWORD, IDD_UPDATE}) {
    // A fresh object for each template, so no layout, font or handle carries over from the dialog
    // before.
    DialogWindow dialog;
    const HWND hwnd = dialog.CreateModeless(Module(), dialogId, nullptr);
    ASSERT_NE(hwnd, nullptr) << "dialog " << dialogId;
    // The expected sizes follow the DPI the window really has, so the test does not depend on the
    // screen. The login template's 349 by 268 client area must be 698 by 536 at 192 DPI.
    const UINT dpi = dialog.Dpi();

    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, ScaleForDpi(dialog.Layout().size.cx, dpi)) << "dialog " << dialogId;
    EXPECT_EQ(client.bottom, ScaleForDpi(dialog.Layout().size.cy, dpi)) << "dialog " << dialogId;

    for (const auto& item : dialog.Layout().items) {
      // Edges are compared rather than widths, so a control of the right size in the wrong place
      // fails too.
      const RECT expected = ScaleForDpi(item.rect, dpi);
      const RECT actual = ClientRectOf(hwnd, dialog.Item(item.id));
      EXPECT_EQ(actual.left, expected.left) << "dialog " << dialogId << " control " << item.id;
      EXPECT_EQ(actual.top, expected.top) << "dialog " << dialogId << " control " << item.id;
      EXPECT_EQ(actual.right, expected.right) << "dialog " << dialogId << " control " << item.id;
      // A drop-down list's height is its selection field; the list is not open.
      if (item.windowClass != u"ComboBox") {
        EXPECT_EQ(actual.bottom, expected.bottom) << "dialog " << dialogId << " control " << item.id;
      }
    }
    // The small icon is asked of this window and the large one of its window class; these are
    // separate settings, and either can be lacking without the other.
    EXPECT_NE(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0)), nullptr);
    EXPECT_NE(reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON)), nullptr);
  }
}

TEST(DialogWindowTest, ControlsGetTheMessageFontAndTheListedOnesItsBoldForm) {
  BoldConnectButtons dialog;
  ASSERT_NE(dialog.CreateModeless(Module(), IDD_MAIN, nullptr), nullptr);
  EXPECT_GE(FontWeight(dialog.Item(IDC_btn_conn)), FW_BOLD);
  EXPECT_GE(FontWeight(dialog.Item(IDC_btn_disconn)), FW_BOLD);
  EXPECT_LT(FontWeight(dialog.Item(IDC_btn_speed)), FW_BOLD);
  // The handles themselves are compared: an unlisted control must use the shared regular font, not
  // a copy that looks alike.
  EXPECT_EQ(SendMessageW(dialog.Item(IDC_statuslabel), WM_GETFONT, 0, 0),
            reinterpret_cast<LRESULT>(dialog.Fonts()->Regular()));
}

// Ends itself from its init hook, either with its own code or through the
// dialog's cancel command, which the base turns into closing.
class SelfClosingDialog : public DialogWindow {
 public:
  explicit SelfClosingDialog(bool viaCancel) : viaCancel_(viaCancel) {}
  int commands = 0;

 protected:
  // The command is posted, not sent, so this hook returns first and the command arrives once the
  // dialog's own loop is running.
  void OnInitDialog() override {
    if (viaCancel_) {
      PostMessageW(Handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    } else {
      PostMessageW(Handle(), WM_COMMAND, MAKEWPARAM(IDC_TForm6_sButton1, BN_CLICKED), 0);
    }
  }
  bool OnCommand(int id, int, HWND) override {
    // Counted before the id is looked at, so the cancel command counts as well and both cases of
    // the test expect exactly 1.
    ++commands;
    // False hands the command on to the base; without it IDCANCEL would not close the dialog and
    // ShowModal would not return.
    if (id != IDC_TForm6_sButton1) return false;
    // 42 differs from IDCANCEL (2) and from the -1 of a missing template, so the result shows
    // which way the dialog ended.
    Close(42);
    return true;
  }

 private:
  bool viaCancel_;
};

TEST(DialogWindowTest, ModalDialogReturnsTheCodeItClosedWith) {
  SelfClosingDialog byButton(false);
  EXPECT_EQ(byButton.ShowModal(Module(), IDD_UPDATE, nullptr), 42);
  EXPECT_EQ(byButton.commands, 1);
  EXPECT_EQ(byButton.Handle(), nullptr);

  SelfClosingDialog byCancel(true);
  EXPECT_EQ(byCancel.ShowModal(Module(), IDD_UPDATE, nullptr), IDCANCEL);
  EXPECT_EQ(byCancel.commands, 1);
}

// The two ways of opening report the same failure differently: -1 from the modal call, a null
// handle from the modeless one.
TEST(DialogWindowTest, MissingTemplateIsReportedNotShown) {
  DialogWindow dialog;
  EXPECT_EQ(dialog.ShowModal(Module(), 4242, nullptr), -1);
  EXPECT_EQ(dialog.CreateModeless(Module(), 4242, nullptr), nullptr);
}

TEST(DialogWindowTest, ColoursAnswerOnlyForControlsThatHaveThem) {
  DialogWindow dialog;
  ASSERT_NE(dialog.CreateModeless(Module(), IDD_LOGIN, nullptr), nullptr);
  dialog.Colors().SetTextColor(IDC_Label3, RGB(255, 0, 0));
  dialog.Colors().SetBackground(IDC_frmlogin_sLabel1, RGB(237, 232, 200));

  // ForControl writes the colours into the device context it is given, so a memory context can
  // stand in for a painting control and be read back.
  const HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(dialog.Colors().ForControl(WM_CTLCOLORSTATIC, dc, dialog.Item(IDC_frmlogin_sLabel2)).has_value());

  ASSERT_TRUE(dialog.Colors().ForControl(WM_CTLCOLORSTATIC, dc, dialog.Item(IDC_Label3)).has_value());
  EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
  // Only a text colour was set for this label, so its background must be the ordinary dialog face.
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));

  ASSERT_TRUE(dialog.Colors().ForControl(WM_CTLCOLORSTATIC, dc, dialog.Item(IDC_frmlogin_sLabel1)).has_value());
  EXPECT_EQ(GetBkColor(dc), RGB(237, 232, 200));

  // The label had no other colour, so after the reset it must again count as a control without
  // any.
  dialog.Colors().ResetTextColor(IDC_Label3);
  EXPECT_FALSE(dialog.Colors().ForControl(WM_CTLCOLORSTATIC, dc, dialog.Item(IDC_Label3)).has_value());
  DeleteDC(dc);
}

TEST(DialogWindowTest, TextIsSetOnlyWhenItChanged) {
  DialogWindow dialog;
  ASSERT_NE(dialog.CreateModeless(Module(), IDD_LOGIN, nullptr), nullptr);
  const HWND label = dialog.Item(IDC_Label3);
  EXPECT_TRUE(SetTextIfChanged(label, u"欢迎使用Dezor v2.1"));
  EXPECT_EQ(WindowTextOf(label), u"欢迎使用Dezor v2.1");
  EXPECT_FALSE(SetTextIfChanged(label, u"欢迎使用Dezor v2.1"));
  // Empty text is a change like any other; only equal text and a null window give false.
  EXPECT_TRUE(SetTextIfChanged(label, u""));
  EXPECT_EQ(WindowTextOf(label), u"");
  EXPECT_FALSE(SetTextIfChanged(nullptr, u"x"));
}

}  // namespace
}  // namespace dezor::win32ui
