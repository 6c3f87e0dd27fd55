#pragma once
// The texts the connection engine shows: status labels, the status bar's
// first panel, message boxes and tray balloons, each in Chinese and English
// and chosen by the localized message rule.
#include <cstdint>

#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/protocol/AccountMessages.h"

namespace dezor {

// --- Connect sequence ---
inline constexpr MessageTexts kLineNotInCatalogueMessage{
    u"发生错误，请关闭程序再重新运行", u"Error occurred, please close the program to run"};
inline constexpr MessageTexts kConnectingStatus{u"正在建立连接", u"Connecting..."};
inline constexpr MessageTexts kConnectingPanel{u"正在建立连接", u"Connecting...."};
inline constexpr MessageTexts kConnectingLinePrefix{u"连接线路：", u"Line:"};
inline constexpr MessageTexts kL2tpUnsupportedMessage{
    u"系统出错，不支持模式二，将以模式一连接",
    u"System error, does not support L2TP, will be linked with PPTP"};
inline constexpr MessageTexts kL2tpPreparingStatus{
    u"正在进行L2TP设置，请稍等10秒左右......",
    u"Setting L2TP parameters, please wait for 10 seconds..."};
inline constexpr MessageTexts kDialStartErrorPrefix{u"错误代码", u"Error cole:"};
inline constexpr MessageTexts kModeAutoCaption{u"连接方式:自动", u"Mode: Auto"};
inline constexpr MessageTexts kModeL2tpCaption{u"连接方式:模式二", u"Mode: L2TP"};

// The first use of mode two on this machine: two lines, one empty line between.
Text L2tpFirstUseMessage(const Localizer& localizer);
// Shown when the entry or its dial parameters cannot be written: a heading
// and six items, one empty line between every two; each part localized.
Text ConnectHelpMessage(const Localizer& localizer);
// The dial could not be started: "错误代码" / "Error cole:", the number, "-",
// the system's text for it.
Text DialStartFailureText(const Localizer& localizer, std::uint32_t error, TextView systemText);

// --- Dial watchers ---
inline constexpr MessageTexts kConnectedStatus{u"连接成功", u"Connected"};
inline constexpr MessageTexts kConnectedPanel{u"服务器连接成功", u"Connected"};
inline constexpr MessageTexts kDeadlineFailureStatus{
    u"不能连接，请更换其它线路再试", u"Unable to connect, please replace the other line retry"};
// "错误：" / "Error:", the RAS error number, a blank and the text of the
// error table (602 to 1000).
Text DialErrorText(const Localizer& localizer, std::uint32_t error);

// --- Disconnect and drop ---
inline constexpr MessageTexts kDisconnectingStatus{u"正在断开", u"disconnecting...."};
inline constexpr MessageTexts kUserDisconnectedStatus{u"连接已经断开", u"Disconected"};
inline constexpr MessageTexts kUserDisconnectedPanel{u"连接已断开", u"Disconnected"};
inline constexpr MessageTexts kDroppedStatus{u"已停止加速", u"Disconnected"};
inline constexpr MessageTexts kDroppedBalloonTitle{u"断开提示", u"Status Info"};
inline constexpr MessageTexts kDroppedBalloonText{u"已经停止加速", u"vpn is disconnected"};

// --- Connection announcement ---
inline constexpr MessageTexts kAnnouncedUserPrefix{u"用户名:", u"UserName:"};

}  // namespace dezor
