#include "win32ui/SettingsWindow.h"

#include "win32ui/ControlRender.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

namespace {

// The DNS radio buttons with their choices.
struct DnsRadio {
  int controlId;
  int choice;
};
constexpr DnsRadio kDnsRadios[] = {
    {IDC_TForm7_sRadioButton2, 1}, {IDC_TForm7_sRadioButton3, 2}, {IDC_TForm7_sRadioButton7, 3},
    {IDC_TForm7_sRadioButton4, 4}, {IDC_TForm7_sRadioButton5, 5}, {IDC_TForm7_sRadioButton6, 6},
};

}  // namespace

void SettingsWindow::RunModal(HINSTANCE module, HWND owner) { ShowModal(module, IDD_SETTINGS, owner); }

void SettingsWindow::OnInitDialog() {
  tips_.Add(Handle(), Item(IDC_TForm7_stoplocalcheck), kStopLocalHint);
  tips_.Add(Handle(), Item(IDC_TForm7_sRadioButton5), kSecurityDnsHint);
  tips_.Add(Handle(), Item(IDC_TForm7_dnsiptxt), kManualDnsHint);
  Forward([this] { model_.FormCreate(); });
}

void SettingsWindow::OnFirstShow() {
  Forward([this] { model_.FormShow(); });
}

bool SettingsWindow::OnCommand(int controlId, int notifyCode, HWND /*control*/) {
  if (notifyCode == CBN_SELCHANGE || notifyCode == CBN_EDITCHANGE) {
    // The hot key the user chose goes into the model at once, as a click
    // does below (neither is sent when a render sets the box).
    PushInput();
    return false;
  }
  if (notifyCode != BN_CLICKED) return false;
  switch (controlId) {
    case IDC_TForm7_sButton1:
      Forward([this] { model_.sButton1Click(); });
      return true;
    case IDC_TForm7_sButton2:
    case IDCANCEL:  // Escape and the close box
      Forward([this] { model_.sButton2Click(); });
      return true;
    case IDOK:  // Enter: the window has no default button
      return true;
    default:
      // A check box or a DNS choice the user clicked goes into the model at
      // once: a render while another window's handler waits (the one-key
      // change's lockout, say) would otherwise put the old value back.
      PushInput();
      return false;
  }
}

void SettingsWindow::PushInput() {
  SettingsDialogState& s = model_.MutableState();
  s.shortcutkeycheck.checked = ReadChecked(*this, IDC_TForm7_shortcutkeycheck);
  s.shortcutname.selected = ReadComboSelection(*this, IDC_TForm7_shortcutname);
  s.shortcutname.text = ReadComboText(*this, IDC_TForm7_shortcutname);
  s.shortcutdelcheck.checked = ReadChecked(*this, IDC_TForm7_shortcutdelcheck);
  s.aclcheck.checked = ReadChecked(*this, IDC_TForm7_aclcheck);
  s.acltime.text = ReadEdit(*this, IDC_TForm7_acltime);
  s.acldelcheck.checked = ReadChecked(*this, IDC_TForm7_acldelcheck);
  s.redialcheck.checked = ReadChecked(*this, IDC_TForm7_redialcheck);
  s.redialtime.text = ReadEdit(*this, IDC_TForm7_redialtime);
  s.stoplocalcheck.checked = ReadChecked(*this, IDC_TForm7_stoplocalcheck);
  s.taskmincheck.checked = ReadChecked(*this, IDC_TForm7_taskmincheck);
  for (const DnsRadio& radio : kDnsRadios) {
    s.DnsRadioButton(radio.choice)->checked = ReadChecked(*this, radio.controlId);
  }
  s.dnsiptxt.text = ReadEdit(*this, IDC_TForm7_dnsiptxt);
}

void SettingsWindow::Render(bool /*withRequests*/) {
  const SettingsDialogState& s = model_.State();
  SetTextIfChanged(Handle(), s.caption);
  RenderLabel(*this, IDC_TForm7_sGroupBox2, s.sGroupBox2);
  RenderCheckBox(*this, IDC_TForm7_shortcutkeycheck, s.shortcutkeycheck);
  RenderComboBox(*this, IDC_TForm7_shortcutname, s.shortcutname);
  RenderCheckBox(*this, IDC_TForm7_shortcutdelcheck, s.shortcutdelcheck);
  RenderLabel(*this, IDC_TForm7_sGroupBox1, s.sGroupBox1);
  RenderCheckBox(*this, IDC_TForm7_aclcheck, s.aclcheck);
  RenderLabel(*this, IDC_TForm7_sLabel1, s.sLabel1);
  RenderEdit(*this, IDC_TForm7_acltime, s.acltime);
  RenderLabel(*this, IDC_TForm7_sLabel2, s.sLabel2);
  RenderCheckBox(*this, IDC_TForm7_acldelcheck, s.acldelcheck);
  RenderLabel(*this, IDC_TForm7_sGroupBox3, s.sGroupBox3);
  RenderCheckBox(*this, IDC_TForm7_redialcheck, s.redialcheck);
  RenderLabel(*this, IDC_TForm7_sLabel3, s.sLabel3);
  RenderEdit(*this, IDC_TForm7_redialtime, s.redialtime);
  RenderLabel(*this, IDC_TForm7_sLabel4, s.sLabel4);
  RenderLabel(*this, IDC_TForm7_sGroupBox4, s.sGroupBox4);
  RenderCheckBox(*this, IDC_TForm7_stoplocalcheck, s.stoplocalcheck);
  RenderCheckBox(*this, IDC_TForm7_taskmincheck, s.taskmincheck);
  RenderLabel(*this, IDC_TForm7_sGroupBox5, s.sGroupBox5);
  for (const DnsRadio& radio : kDnsRadios) {
    RenderCheckBox(*this, radio.controlId, *s.DnsRadioButton(radio.choice));
  }
  RenderEdit(*this, IDC_TForm7_dnsiptxt, s.dnsiptxt);
  RenderButton(*this, IDC_TForm7_sButton1, s.sButton1);
  RenderButton(*this, IDC_TForm7_sButton2, s.sButton2);
}

}  // namespace dezor::win32ui
