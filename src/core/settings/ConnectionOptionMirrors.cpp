#include "core/settings/ConnectionOptionMirrors.h"

#include "core/base/TextNumber.h"

namespace dezor {

void ApplyConnectionOptionMirrors(const OptionsRead& read, ConnectionOptions& options) {
  if (read.redial.complete && read.redial.enabled) {
    options.RedialEnabled = SwitchOf(*read.redial.enabled);
    if (*read.redial.enabled && read.redial.seconds) options.RedialSeconds = TextToInt(*read.redial.seconds);
  }
  if (read.general.complete && read.general.stopLocalNetwork && read.general.minimizeOnConnect) {
    options.StopLocalNetwork = SwitchOf(*read.general.stopLocalNetwork);
    options.MinimizeOnConnect = SwitchOf(*read.general.minimizeOnConnect);
  }
}

}  // namespace dezor
