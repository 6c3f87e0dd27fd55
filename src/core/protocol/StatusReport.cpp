/*
 * Works out how long a connection has been up, formats that with the traffic counters for the
 * status area, and posts the same figures to the control server. Both uses start from
 * OnlineMilliseconds, so the displayed time and the reported one come from the same rounding.
 * SendStatusReport changes nothing in the session: it returns a verdict with the texts to show,
 * and acting on them is left to the caller.
 */
#include "core/protocol/StatusReport.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/base/TextNumber.h"
#include "core/protocol/FormPost.h"

namespace dezor {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;
constexpr std::int64_t kWholeDayMs = 86400000;

// Right for 0 to 99 only: 7 gives "07", but 100 would put ':' in the tens place. OnlineTimeText
// stays within this, with hours below 24 and minutes and seconds below 60.
void AppendTwoDigits(Text& out, std::int64_t value) {
  out.push_back(static_cast<char16_t>(u'0' + value / 10));
  out.push_back(static_cast<char16_t>(u'0' + value % 10));
}

}  // namespace

std::int64_t OnlineMilliseconds(double connectStartTime, double now) {
  // Each point in time to its millisecond first, so that a span between two
  // millisecond readings comes out exact.
  const std::int64_t elapsed = std::llround(now * kMillisecondsPerDay) -
                               std::llround(connectStartTime * kMillisecondsPerDay);
  // A clock set back during the connection would give a negative span, and the remainders and
  // digits in OnlineTimeText need one that is not negative.
  return elapsed > 0 ? elapsed : 0;
}

// The KB figures are those of an 80-bit extended product (0.001 is not exact in
// binary, so 1500 bytes show as 1KB); both targets' compilers have it.
static_assert(std::numeric_limits<long double>::digits == 64,
              "KilobytesOf needs 80-bit extended long double");

std::int64_t KilobytesOf(std::uint32_t bytes) {
  // The default rounding mode sends halfway products to the even neighbour.
  return static_cast<std::int64_t>(std::nearbyint(static_cast<long double>(bytes) * 0.001L));
}

Text OnlineTimeText(double connectStartTime, double now) {
  // Evaluated left to right: whole days go first, then the rest is cut to seconds. 90061500 ms
  // leaves 3661500 ms, then 3661 s, shown as "01:01:01".
  const std::int64_t seconds = OnlineMilliseconds(connectStartTime, now) % kWholeDayMs / 1000;
  Text text;
  AppendTwoDigits(text, seconds / 3600);
  text.push_back(u':');
  AppendTwoDigits(text, seconds / 60 % 60);
  text.push_back(u':');
  AppendTwoDigits(text, seconds % 60);
  return text;
}

Text TrafficText(double connectStartTime, const Localizer& localizer,
                 const ConnectionFigures& figures) {
  Text text = localizer.Localize(u"已加速:", u"Data:");
  text.append(DecimalText(KilobytesOf(figures.xmitBytes))).append(u"KB/");
  text.append(DecimalText(KilobytesOf(figures.recvBytes))).append(u"KB");
  text.append(localizer.Localize(u"  在线时间:", u"  Time:"));
  text.append(OnlineTimeText(connectStartTime, figures.now));
  return text;
}

StatusReportResult SendStatusReport(HttpPort& http, const Session& session,
                                    const ReportedConnection& connection,
                                    const ServiceProfile& profile, const Localizer& localizer,
                                    const ConnectionFigures& figures) {
  // The totals go out as exact byte counts, and the online time keeps growing past a whole day,
  // unlike the figures of the traffic line.
  const ControlPost post{
      kStatuscheckPath,
      {{"serverip", connection.serverIp},
       {"userpeerip", session.UserPeerIp},
       {"clientip", figures.clientIp},
       {"uniqueid", connection.uniqueId},
       {"username", session.UserName},
       {"xmitdata", DecimalText(figures.xmitBytes)},
       {"recvdata", DecimalText(figures.recvBytes)},
       {"onlinetime", DecimalText(OnlineMilliseconds(connection.startTime, figures.now))}},
      kStatuscheckTimeoutMs};
  const PostAnswer reply = PostToControlServerOnce(http, session, post);

  StatusReportResult result;
  // The default verdict is NoAnswer, so a failed request stays distinct from a reply that was
  // received and ignored.
  if (!reply) return result;
  // The whole text is compared, so a reply that merely contains the expected one is ignored.
  if (*reply != profile.OnlineLimitReply) {
    result.verdict = StatusReportVerdict::Ignored;
    return result;
  }
  result.verdict = StatusReportVerdict::OnlineLimit;
  result.statusLabel = kDisconnectedStatus.In(localizer);
  result.message = kOnlineLimitMessage.In(localizer);
  return result;
}

}  // namespace dezor
