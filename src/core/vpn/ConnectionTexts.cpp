/*
 * Composes the longer connection messages from pairs of Chinese and English text, letting the
 * localizer choose the language. Multi-paragraph messages sit in constant arrays that
 * JoinParagraphs strings together, while the two error texts are built around a decimal error
 * number. One of these takes its explanation from the caller, the other from the switch in
 * DialErrorMeaning.
 */
#include "core/vpn/ConnectionTexts.h"

#include <array>
#include <string>

#include "core/base/TextNumber.h"

namespace dezor {

namespace {

// The first line break ends the paragraph, the second leaves the empty line.
constexpr TextView kParagraphBreak = u"\r\n\r\n";

// N is deduced from the array, so a paragraph can be added without changing any count here.
template <std::size_t N>
Text JoinParagraphs(const Localizer& localizer, const std::array<MessageTexts, N>& parts) {
  Text joined;
  for (std::size_t i = 0; i < N; ++i) {
    // The break goes before every part but the first, so the message neither starts nor ends with
    // one.
    if (i > 0) joined.append(kParagraphBreak);
    joined.append(parts[i].In(localizer));
  }
  return joined;
}

constexpr std::array<MessageTexts, 2> kL2tpFirstUse{{
    {u"1、此台电脑是第一次使用L2TP模式，点击确定后将自动进行必要的参数设置，请稍等10秒左右",
     u"1、Setting L2TP parameters, please wait for 10 seconds"},
    {u"2、如果导致您的网络断线或无法成功连接，请重新启动电脑再试",
     u"2、If there is a special problem, please restart your computer"},
}};

// The heading has no number and the items carry theirs inside the text, so moving or adding an
// item means renumbering it in both languages.
constexpr std::array<MessageTexts, 7> kConnectHelp{{
    {u"无法建立连接，请您尝试以下其中一种或多种操作:",
     u"Unable to establish a connection, please try one or more of the following operation:"},
    {u"1、您的电脑是第一次使用模式二登录，请您重新启动电脑即可",
     u"1、Your computer is the first use of L2TP protocol to login, please reboot your computer."},
    {u"2、window7系统，需关闭客户端，再以右键单击客户端文件选择以管理员身份运行",
     u"2、The window7 system, the need to close the client, then right click the client file "
     u"select run as Administrator"},
    {u"3、打开电脑控制面板-->打开管理工具--->打开服务--->把Telephony及server设为自动并启动",
     u"3、Open computer control panel -> open administrative tools -> Open Service -> Telephony "
     u"and server is set to automatic and start"},
    {u"4、找到c:\\windows\\system32\\logfiles\\wmi\\RTbackup,右键调出他的属性再选择\"安全\","
     u"添加SYSTEM并把它的权限中的完全控制给选上,确定后退出,重起一下即可",
     u"4、find out c:\\windows\\system32\\logfiles\\wmi\\RTbackup,right key and add SYSTEM to full "
     u"control,exit and relogin"},
    {u"5、把此程序加入防火墙或防病毒类软件(如360安全卫士)的信任程序中",
     u"5、Add this program to a firewall or antivirus software (such as 360) in the trust program"},
    {u"6、关闭客户端后重新打开", u"6、To reopen the client software"},
}};

// The error table of a failed dial.
MessageTexts DialErrorMeaning(std::uint32_t error) {
  switch (error) {
    case 930:
      return {u"服务器无法进行身份验证", u"cannot be authenticated"};
    case 691:
      return {u"用户名和密码无法验证", u"Username or password cannot be verified"};
    case 619:
    case 800:
      return {u"可能您的网络有限制或此线路存在故障",
              u"May your network to limit or the line fault"};
    case 756:
    case 633:
      return {u"系统故障，请重新打开客户端或重新启动电脑",
              u"System fault, please open the client or restart the computer"};
    // Any other number still gets a meaning, so the caller never shows a bare code.
    default:
      return {u"无法连接，请更换线路", u"Unable to connect, please replace the line"};
  }
}

}  // namespace

Text L2tpFirstUseMessage(const Localizer& localizer) {
  return JoinParagraphs(localizer, kL2tpFirstUse);
}

Text ConnectHelpMessage(const Localizer& localizer) {
  return JoinParagraphs(localizer, kConnectHelp);
}

Text DialStartFailureText(const Localizer& localizer, std::uint32_t error, TextView systemText) {
  Text text = kDialStartErrorPrefix.In(localizer);
  // In English, error 633 gives "Error cole:633-" followed by systemText unchanged.
  text.append(DecimalText(error)).append(u"-").append(systemText);
  return text;
}

Text DialErrorText(const Localizer& localizer, std::uint32_t error) {
  Text text = MessageTexts{u"错误：", u"Error:"}.In(localizer);
  // In English, error 691 gives "Error:691 Username or password cannot be verified".
  text.append(DecimalText(error)).append(u" ").append(DialErrorMeaning(error).In(localizer));
  return text;
}

}  // namespace dezor
