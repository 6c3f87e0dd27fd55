/*
 * Sets the settings window's captions from one table, in which each row joins a way to reach a
 * text in the dialog state with its wording in three languages. ApplySettingsDialogCaptions walks
 * the table once per call and overwrites each text it reaches. A control without a row keeps the
 * text it has, so a new caption needs a row here.
 */
#include "core/ui/SettingsDialogCaptions.h"

namespace dezor {

namespace {

struct CaptionRow {
  // A function rather than an address, so the constant table is tied to no particular state object
  // and works on the one passed in.
  Text* (*text)(SettingsDialogState&);
  std::u16string_view simplified;
  std::u16string_view traditional;  // before conversion
  std::u16string_view english;
};

// The argument may be a path such as sLabel1.text, since the address is taken of the whole
// expression. The lambda captures nothing, which lets it convert to the plain function pointer in
// CaptionRow.
#define DEZOR_TEXT(member) [](SettingsDialogState& s) -> Text* { return &s.member; }

constexpr CaptionRow kRows[] = {
    {DEZOR_TEXT(caption), u"高级设置", u"高级设置", u"Advanced settings"},
    {DEZOR_TEXT(sGroupBox1.text), u"自动换IP", u"自动换IP", u"Auto Change IP setting"},
    {DEZOR_TEXT(aclcheck.text), u"启用自动换IP", u"启用自动换IP", u"Enable Auto Change IP"},
    {DEZOR_TEXT(sLabel1.text), u"时间间隔为：", u"时间间隔为:", u"Interval:"},
    {DEZOR_TEXT(sLabel2.text), u"秒", u"秒", u"seconds"},
    {DEZOR_TEXT(sLabel4.text), u"秒", u"秒", u"seconds"},
    {DEZOR_TEXT(acldelcheck.text), u"换IP时自动清理IE缓存和Cookies", u"换IP时自动清理IE缓存和Cookies",
     u"Auto clean  IE cache and Cookies when change ip"},
    {DEZOR_TEXT(shortcutdelcheck.text), u"换IP时自动清理IE缓存和Cookies",
     u"换IP时自动清理IE缓存和Cookies", u"Auto clean  IE cache and Cookies when change ip"},
    {DEZOR_TEXT(sGroupBox2.text), u"手工换IP热键设置", u"手工换IP热键设置", u"Change Line Hotkey setting"},
    {DEZOR_TEXT(shortcutkeycheck.text), u"启用手工换IP热键", u"启用手工换IP热键", u"Enable Hotkey"},
    {DEZOR_TEXT(sButton1.text), u"确认", u"确认", u"OK"},
    {DEZOR_TEXT(sButton2.text), u"取消", u"取消", u"Cancel"},
    {DEZOR_TEXT(sGroupBox3.text), u"自动断线设定", u"自动断线设定", u"Auto Redial"},
    {DEZOR_TEXT(redialcheck.text), u"启用断线自动重拨", u"启用断线自动重拨", u"Enable auto redial"},
    {DEZOR_TEXT(sLabel3.text), u"重拨间隔时间：", u"重拨间隔时间:", u"redial interval:"},
    {DEZOR_TEXT(stoplocalcheck.text), u"断线状态时自动禁止本地网络(掉线断网)",
     u"断线状态时自动禁止本地网络(掉线断网)", u"Automatically disable local networks when disconnected"},
    {DEZOR_TEXT(sGroupBox4.text), u"其它", u"其它", u"Other"},
    {DEZOR_TEXT(taskmincheck.text), u"连接成功后最小化到任务栏", u"连接成功后最小化到任务栏",
     u"Minimized to the tray After successful"},
    {DEZOR_TEXT(sGroupBox5.text), u"DNS设置", u"DNS设置", u"DNS Settings"},
    {DEZOR_TEXT(sRadioButton2.text), u"设置默认DNS设置", u"设置默认DNS设置", u"set default DNS settings"},
    {DEZOR_TEXT(sRadioButton3.text), u"设置为GoogleDNS(8.8.8.8,8.8.4.4)",
     u"设置为GoogleDNS(8.8.8.8,8.8.4.4)", u"Set to GoogleDNS(8.8.8.8,8.8.4.4)"},
    {DEZOR_TEXT(sRadioButton4.text), u"设置为OpenDNS(208.67.222.222,208.67.220.220)",
     u"设置为OpenDNS(208.67.222.222,208.67.220.220)", u"Set to OpenDNS(208.67.222.222,208.67.220.220)"},
    {DEZOR_TEXT(sRadioButton5.text), u"设置为安全DNS(114.114.114.119,114.114.115.119)",
     u"设置为安全DNS(114.114.114.119,114.114.115.119)",
     u"Set to security DNS(114.114.114.119,114.114.115.119)"},
    {DEZOR_TEXT(sRadioButton7.text), u"设置为阿里DNS(223.5.5.5,223.6.6.6)",
     u"设置为阿里DNS(223.5.5.5,223.6.6.6)", u"Set to Ali DNS(223.5.5.5,223.6.6.6)"},
    {DEZOR_TEXT(sRadioButton6.text), u"手工设置为:", u"手工设置为:", u"Custom setting:"},
};

#undef DEZOR_TEXT

}  // namespace

// Example: for the sLabel2 row, language 2 gives "seconds" and language 1, having no case of its
// own, gives the Simplified "秒".
void ApplySettingsDialogCaptions(SettingsDialogState& state, int uiLanguage,
                                 const ChineseConverter& converter) {
  for (const CaptionRow& row : kRows) {
    Text& text = *row.text(state);
    switch (uiLanguage) {
      case 2:
        text = Text(row.english);
        break;
      case 3:
        // Only this column passes through the converter, so its entries must be written in
        // Simplified characters.
        text = converter.ToTraditional(row.traditional);
        break;
      // Any value without a case falls back to Simplified Chinese, so no caption is left unset.
      default:
        text = Text(row.simplified);
        break;
    }
  }
}

}  // namespace dezor
