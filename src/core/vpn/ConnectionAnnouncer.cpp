/*
 * Each tick passes two tests, the connected phase and an attempt number not yet announced, before
 * it touches the window, the tray and the batch test hook.
 */
#include "core/vpn/ConnectionAnnouncer.h"

#include "core/vpn/ConnectionTexts.h"

namespace dezor {

void ConnectionAnnouncer::Timer2Timer() {
  const ConnectionStateMachine& machine = scope_.machine;
  if (machine.Phase() != ConnectionPhase::Connected) return;
  if (announcedAttempt_ == machine.Attempt()) return;
  // Recorded before anything is shown, so a step below that throws or lets another tick in does
  // not repeat the announcement.
  announcedAttempt_ = machine.Attempt();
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
  scope_.log.Note("Timer2", u"connection announced");
  // The hook may be unset, and calling an empty std::function would throw.
  if (scope_.hooks.stopBatchTestOnConnection) scope_.hooks.stopBatchTestOnConnection();
}

}  // namespace dezor
