#include "core/settings/ConnectionOptionMirrors.h"

namespace dezor {

namespace {

Text OnOff(bool on) { return on ? Text(u"2") : Text(u"1"); }

}  // namespace

void ApplyConnectionOptionMirrors(const OptionsRead& read, Session& session) {
  if (read.redial.complete && read.redial.enabled) {
    session.RedialEnabled = OnOff(*read.redial.enabled);
    if (*read.redial.enabled && read.redial.seconds) session.RedialSeconds = *read.redial.seconds;
  }
  if (read.general.complete && read.general.stopLocalNetwork && read.general.minimizeOnConnect) {
    session.StopLocalNetwork = OnOff(*read.general.stopLocalNetwork);
    session.MinimizeOnConnect = OnOff(*read.general.minimizeOnConnect);
  }
}

}  // namespace dezor
