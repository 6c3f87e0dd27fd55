#include "core/vpn/ConnectionAnnouncer.h"

#include "core/vpn/ConnectionTexts.h"
#include "core/vpn/RasConnection.h"

namespace dezor {

namespace {

constexpr TextView kConnectedOnline = u"Connected/Online";

}  // namespace

void ConnectionAnnouncer::Timer2Timer() {
  if (scope_.connection.GetMessText() != kConnectedOnline) return;
  ClientContext& context = scope_.context;
  const Localizer& localizer = context.localizer;
  const Session& session = context.session;
  MainWindowState& state = scope_.state;

  state.statuslabel.text = kConnectedStatus.In(localizer);
  state.StatusBar1_Panel0.text = kConnectedPanel.In(localizer);
  if (session.Options.MinimizeOnConnect == Switch::On) state.minimizeToTray.Raise();
  context.tray.SetHint(state.caption);
  Text text = kAnnouncedUserPrefix.In(localizer);
  text.append(session.UserName)
      .append(u"\r\n")
      .append(localizer.Localize(session.AccountInfoText, session.AccountInfoText));
  context.tray.ShowBalloon({state.caption, text});
  scope_.timers.Timer2.SetEnabled(false);
  scope_.log.Note("Timer2", u"connection announced");
  if (scope_.hooks.stopBatchTestOnConnection) scope_.hooks.stopBatchTestOnConnection();
}

}  // namespace dezor
