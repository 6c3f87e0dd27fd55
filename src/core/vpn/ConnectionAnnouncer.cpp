#include "core/vpn/ConnectionAnnouncer.h"

#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/RasConnection.h"

namespace dezor {

namespace {

constexpr TextView kConnectedOnline = u"Connected/Online";

}  // namespace

void ConnectionAnnouncer::Timer2Timer() {
  if (scope_.connection.GetMessText() != kConnectedOnline) return;
  const Localizer& localizer = scope_.localizer;
  const Session& session = scope_.session;
  ConnectionWindow& window = scope_.window;

  window.SetStatus(kConnectedStatus.In(localizer));
  window.SetConnectionPanel(kConnectedPanel.In(localizer));
  if (session.Options.MinimizeOnConnect == Switch::On) window.MinimizeToTray();
  const Text caption = window.Caption();
  scope_.tray.SetHint(caption);
  Text text = kAnnouncedUserPrefix.In(localizer);
  text.append(session.UserName)
      .append(u"\r\n")
      .append(localizer.Localize(session.AccountInfoText, session.AccountInfoText));
  scope_.tray.ShowBalloon({caption, text});
  scope_.timers.Timer2.SetEnabled(false);
  scope_.log.Note("Timer2", u"connection announced");
  if (scope_.hooks.stopBatchTestOnConnection) scope_.hooks.stopBatchTestOnConnection();
}

}  // namespace dezor
