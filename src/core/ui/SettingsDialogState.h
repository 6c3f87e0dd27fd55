#pragma once
// The controls of the advanced settings window (TForm7) as its model keeps
// them, with their design texts. The DNS radio buttons are named by design;
// their choices are "1" sRadioButton2, "2" sRadioButton3, "3" sRadioButton7,
// "4" sRadioButton4, "5" sRadioButton5 and "6" sRadioButton6.
#include "core/base/Text.h"
#include "core/settings/DnsChoices.h"
#include "core/ui/ControlState.h"

namespace dezor {

// Tool tips, the same in every language ("\r" breaks a line).
inline constexpr TextView kStopLocalHint =
    u"说明：\r1、当断开或无连接状态时，本机不能访问外网，仅能连接列表中的线路，当连接线路成功后才能访问外网"
    u"\r2、当你在远程电脑或VPS上使用时，启用此功能可能会导致你无法远程连接你的电脑或VPS"
    u"\r3、软件关闭后会自动恢复本地IP网络";
inline constexpr TextView kSecurityDnsHint =
    u"此DNS拦截钓鱼、病毒、木马等网站  增强网银、证券、购物、游戏、隐私信息安全";
inline constexpr TextView kManualDnsHint = u"输入你想设置的DNS服务器IP地址，2个地址之间用逗号分开";

struct SettingsDialogState {
  Text caption{u"设置"};

  Label sGroupBox2{u"手工换IP热键设置"};
  CheckBox shortcutkeycheck{u"启用手工换IP热键"};
  ComboBox shortcutname{{u"F6", u"F7", u"F8", u"F9", u"F10", u"F11", u"F12", u"HOME", u"END"}, 0, u"F6"};
  CheckBox shortcutdelcheck{u"换IP时自动清理IE缓存和Cookies"};

  Label sGroupBox1{u"自动换IP"};
  CheckBox aclcheck{u"启用自动换IP"};
  Label sLabel1{u"时间间隔:"};
  Edit acltime{u"180"};
  Label sLabel2{u"秒"};
  CheckBox acldelcheck{u"换IP时自动清理IE缓存和Cookies"};

  Label sGroupBox3{u"自动断线设定"};
  CheckBox redialcheck{u"启用断线自动重拨"};
  Label sLabel3{u"重拨间隔时间:"};
  Edit redialtime{u"30"};
  Label sLabel4{u"秒"};

  Label sGroupBox4{u"其它设置"};
  CheckBox stoplocalcheck{u"断线状态时自动禁止本地网络(掉线断网)"};
  CheckBox taskmincheck{u"连接成功后最小化到任务栏"};

  Label sGroupBox5{u"DNS设置"};
  CheckBox sRadioButton2{u"设置默认DNS设置"};
  CheckBox sRadioButton3{u"设置为GoogleDNS(8.8.8.8,8.8.4.4)"};
  CheckBox sRadioButton7{u"设置为阿里DNS(223.5.5.5,223.6.6.6)"};
  CheckBox sRadioButton4{u"设置为OpenDNS(208.67.222.222,208.67.220.220)"};
  CheckBox sRadioButton5{u"设置为安全DNS(114.114.114.119,114.114.115.119)"};
  CheckBox sRadioButton6{u"手工设置为:"};
  Edit dnsiptxt{Text(kDesignManualDnsServers)};

  Button sButton1{u"确定"};
  Button sButton2{u"取消"};

  bool closeRequested = false;

  // The radio button of DNS choice 1..6; null for any other number.
  CheckBox* DnsRadioButton(int choice);
  const CheckBox* DnsRadioButton(int choice) const;
  // The choice whose radio button is checked (the first one, should the
  // window report several); 0 when none is.
  int CheckedDnsChoice() const;
  // Checks the radio button of `choice` and clears the others; 0 clears all.
  void CheckDnsChoice(int choice);
};

}  // namespace dezor
