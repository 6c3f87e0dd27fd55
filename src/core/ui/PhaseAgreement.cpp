#include "core/ui/PhaseAgreement.h"

namespace dezor {

std::string PhaseDisagreement(ConnectionPhase phase, const Session& session,
                              const MainWindowState& state) {
  std::string found;
  const auto expect = [&found](bool holds, const char* what) {
    if (!holds) found.append(found.empty() ? "" : ", ").append(what);
  };
  const bool connected = phase == ConnectionPhase::Connected;
  expect(session.VpnConnected == (connected ? 1 : 0),
         connected ? "VpnConnected is not 1" : "VpnConnected is not 0");
  switch (phase) {
    case ConnectionPhase::Idle:
      expect(state.btn_conn.enabled, "connect is disabled");
      expect(!state.btn_disconn.enabled, "disconnect is enabled");
      break;
    case ConnectionPhase::Preparing:
    case ConnectionPhase::Dialing:
    case ConnectionPhase::Connected:
      expect(!state.btn_conn.enabled, "connect is enabled");
      expect(state.btn_disconn.enabled, "disconnect is disabled");
      expect(!state.IPAddrTxt.enabled, "the line box is enabled");
      break;
    case ConnectionPhase::Disconnecting:
    case ConnectionPhase::Redialing:
      break;
  }
  if (found.empty()) return found;
  return std::string("phase ") + std::string(ConnectionPhaseName(phase)) + ": " + found;
}

}  // namespace dezor
