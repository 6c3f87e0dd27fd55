#pragma once
// While a connection is up: the traffic line of the status area and the status
// report (statuscheck) that tells the control server about the connection.
// The server's one meaningful reply says that the account has more computers
// online than it may, which ends the connection. Reports are sent only for
// connections dialled with credentials the server issued for them.
#include <cstdint>

#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/ports/HttpPort.h"
#include "core/protocol/AccountMessages.h"
#include "core/session/Session.h"
#include "core/settings/ServiceProfile.h"

namespace dezor {

inline constexpr char kStatuscheckPath[] = "/sysadmin/useradmin/statuscheckzelvo21.php";
inline constexpr std::uint32_t kStatuscheckTimeoutMs = 2000;

// The message box after the online-limit disconnect.
inline constexpr MessageTexts kOnlineLimitMessage{
    u"您的帐户已经超出在线电脑连接数，请检查以前的连接是否断开",
    u"Your account has been beyond the online computer connection number, please check the "
    u"previous connection is disconnected"};

// What the RAS statistics and the clock say at a tick. Date-times are days
// since 1899-12-30, local time, like the connection's start time.
struct ConnectionFigures {
  std::uint32_t xmitBytes = 0;
  std::uint32_t recvBytes = 0;
  Text clientIp;  // the tunnel address, empty when RAS could not tell it
  double now = 0.0;
};

// The whole milliseconds from the connection's start to `now`; 0 when the clock
// stands before the start.
std::int64_t OnlineMilliseconds(double connectStartTime, double now);

// A byte total in KB: bytes × 0.001 rounded to the nearest integer, a halfway
// product going to the even neighbour.
std::int64_t KilobytesOf(std::uint32_t bytes);

// The online time as a time of day, "hh:nn:ss": the hours restart at 00 after
// a whole day.
Text OnlineTimeText(double connectStartTime, double now);

// "Data:" + sent + "KB/" + received + "KB  Time:" + online time (English), or
// "已加速:" ... "  在线时间:" ... in Chinese, localized.
// The online time counts from `connectStartTime`.
Text TrafficText(double connectStartTime, const Localizer& localizer,
                 const ConnectionFigures& figures);

// The connection a status report is about.
struct ReportedConnection {
  Text serverIp;
  Text uniqueId;
  double startTime = 0.0;
};

enum class StatusReportVerdict {
  NoAnswer,     // the request failed: nothing changes
  OnlineLimit,  // full disconnect, then `statusLabel`, then `message`
  Ignored,      // any other reply
};

struct StatusReportResult {
  StatusReportVerdict verdict = StatusReportVerdict::NoAnswer;
  Text statusLabel;
  Text message;
};

// POSTs the eight fields in their order ("serverip", "userpeerip",
// "clientip", "uniqueid", "username", "xmitdata", "recvdata", "onlinetime")
// once to the statuscheck endpoint (2000 ms, never to the fallback) and reads
// the verdict: only a reply of exactly OnlineLimitReply ends the connection.
// The caller refreshes the server's address from the entry first, when it can,
// and lets pending window messages run once after the request.
StatusReportResult SendStatusReport(HttpPort& http, const Session& session,
                                    const ReportedConnection& connection,
                                    const ServiceProfile& profile, const Localizer& localizer,
                                    const ConnectionFigures& figures);

}  // namespace dezor
