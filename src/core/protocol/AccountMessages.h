#pragma once
// The texts the discovery, login and account-check exchanges show, each in
// Simplified Chinese and English; the localized message rule picks one (and
// converts the Chinese text for Traditional Chinese).
#include "core/base/Text.h"
#include "core/l10n/Localizer.h"

namespace dezor {

struct MessageTexts {
  TextView chinese;
  TextView english;

  Text In(const Localizer& localizer) const { return localizer.Localize(chinese, english); }
};

// Discovery, while the first request runs.
inline constexpr MessageTexts kConnectingMessage{
    u"请稍候，正在向主节点获取连接信息......", u"Connecting to server, please wait......"};
// Neither discovery host nor control server answered.
inline constexpr MessageTexts kServerBusyMessage{
    u"服务器繁忙或此时网络质量差，请重新尝试连接或稍后再试",
    u"network quality is poor, please try connecting again or try again later"};
// A newer client exists and the update is not forced.
inline constexpr MessageTexts kNewVersionMessage{
    u"已经新版本，旧版本可能无法使用，建议您下载最新版本",
    u"There have been updated version, the old version may not be available, we strongly "
    u"recommend that you download the latest version"};

// Input checks of the login window.
inline constexpr MessageTexts kEmptyUserNameMessage{u"账号不能为空",
                                                    u"The user name cannot be empty"};
inline constexpr MessageTexts kEmptyPasswordMessage{u"密码必须输入", u"Password cannot be empty"};

// Account states the control server reports.
inline constexpr MessageTexts kWrongCredentialsMessage{u"用户名或密码错误",
                                                       u"The user name or password is incorrect"};
inline constexpr MessageTexts kExpiredMessage{
    u"此帐户已过期，请及时充值后才能使用此功能",
    u"This account has expired, please recharge in time to use"};
inline constexpr MessageTexts kUsedUpMessage{
    u"此帐户免费测试时间已经用完，请注册正式帐户",
    u"This account free test time has run out, please register normal account"};
// The account check's "error": the account itself is in error.
inline constexpr MessageTexts kAccountErrorMessage{
    u"此帐户存在错误，请联系客服人员",
    u"This account  exist error, please contact customer service"};

// Main window status strip.
inline constexpr MessageTexts kUserNamePrefix{u"用户名：", u"UserName："};
inline constexpr MessageTexts kNotConnectedStatus{u"未连接", u"Disconnected"};
inline constexpr MessageTexts kLocalIpPrefix{u"本地IP为：", u"Local IP："};
inline constexpr MessageTexts kDisconnectedStatus{u"已经断开", u"Disconnected"};

// Tray balloons of the periodic checks.
inline constexpr MessageTexts kExpiryReminderTitle{u"过期提醒", u"Expired prompt"};
inline constexpr MessageTexts kUpdateReminderTitle{u"更新提示", u"Update Info"};
inline constexpr MessageTexts kUpdateReminderText{
    u"已经有更新版本，强烈建议您下载最新版本",
    u"There have been updated version, the old version may not be available, we strongly "
    u"recommend that you download the latest version"};

}  // namespace dezor
