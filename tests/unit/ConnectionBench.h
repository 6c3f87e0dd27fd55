#pragma once
// The main window the connection's tests dial from: on the simulated
// platform, logged in as abc, with one line in one area selected in both
// boxes, and the server's encodings those tests answer the connection check
// with.
#include <string_view>

#include "core/lines/LineCatalogue.h"
#include "core/ui/MainWindowModel.h"
#include "support/MainWindowTestParts.h"
#include "support/UiTestBench.h"

namespace dezor::test {

inline constexpr char kIpcheckUrl[] = "http://10.0.0.1:80/sysadmin/useradmin/ipcheckzelvo21.php";
// "203.0.113.7" as the catalogue encodes a server address.
inline constexpr char16_t kEncodedServer[] = u"E5WRVcVFYcRHcEJkVTFWNlRHcGpQUT09";
// The server's encodings: "vpn_alice" Base64 twice, "aliceDz24" as a dial password.
inline constexpr char16_t kVpnAliceTwice[] = u"ZG5CdVgyRnNhV05s";
inline constexpr char16_t kAliceDz24Credential[] =
    u"VjJ0a1IxWkdTalpoZWtaWFlUSm9SRnBGV25OV01WcEhZVWM1YW1KR1NubFdNakZIWVcxS1IyTkVRbUZXVjFJ"
    u"elZsUktTMWRXVmxWU2JHUm9ZVEZ3YjFkV1ZtdFNiVlpZVld0V1ZWVlI";

struct ConnectionBench {
  explicit ConnectionBench(TextView scheme) {
    Session& session = b.session;
    session.LoggedIn = true;
    session.UserName = u"abc";
    session.UserPassword = u"pw-abc";
    session.ControlServerAddress = u"10.0.0.1:80";
    session.AccountInfoText = u"剩余30天";
    session.Options.RedialEnabled = Switch::Off;
    session.Options.RedialSeconds = 30;
    UseLine(scheme);
  }

  // The line with the scheme code given.
  void UseLine(TextView scheme) {
    b.session.LineCatalogue = ParseCatalogue(u"[上海]\r\n上海01=" + Text(kEncodedServer) +
                                             u",35%,1," + Text(scheme) + u"\r\n");
    State().AreaTxt2 = ComboBox{{u"上海"}, 0};
    State().IPAddrTxt = ComboBox{{u"上海01"}, 0};
  }
  MainWindowState& State() { return main.MutableState(); }
  ConnectionPhase Phase() const { return main.Connection().Phase(); }
  bool Enabled(std::string_view timer) { return b.loop.FindTimer(timer)->Enabled(); }

  UiTestBench b;
  MainWindowTestParts parts{b.loop};
  MainWindowModel main{b.context, parts.Parts(), parts.Connection(), parts.IpChange()};
};

}  // namespace dezor::test
