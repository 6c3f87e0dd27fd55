/*
 * Fills the main window once it is shown. When the session marks a set-up as pending, the area and
 * line lists, the check digests, the line label and the DNS choice come first; the web pages and
 * the saved game selection follow on every run. Later steps read what earlier ones left in the
 * state, so their order matters.
 */
#include "core/ui/MainWindowSetup.h"

#include <array>

#include "core/protocol/AccountMessages.h"
#include "core/ui/GameChoiceTexts.h"
#include "core/ui/LineSelection.h"
#include "core/ui/WebAddress.h"

namespace dezor {

namespace {

void FillAreasAndLines(MainWindowState& state, ClientContext& context) {
  MainWindowServices& services = context.services;
  // Either way an area should be current before its lines are listed, so the listing comes after
  // the fallback.
  if (!services.RebuildAreaLists()) services.SelectFirstArea();
  services.ListCurrentAreaLines();

  Session& session = context.session;
  const CheckDigests digests =
      CheckDigestsFor(context.profile, session.UserDigest, session.PasswordDigest);
  session.CheckDigestA = digests.A;
  session.CheckDigestB = digests.B;

  const bool gamesOffered = session.GameModeOffered;
  state.sLabel5.visible = gamesOffered;
  state.sPageControl1.visible = gamesOffered;

  // Has to follow the list steps above, since it shows the line they left selected.
  state.linelabel.text = CurrentLineLabel(context.localizer, state.IPAddrTxt.SelectedText());

  // The first reading of a run also puts the DNS switch at "as found"; a later
  // showing while the servers are switched must not lose their restore.
  services.getlocaldns();

  const DnsChoiceRead dns = context.settings.LoadDnsChoice();
  // Choice and servers are taken separately: a part that was not read leaves the session's value
  // as it was.
  if (dns.choice) session.DnsChoice = *dns.choice;
  if (dns.servers) session.DnsServers = *dns.servers;
}

void NavigatePages(MainWindowState& state, const Session& session) {
  const Text base = u"http://" + session.ControlServerAddress + u"/zelvoclient21/";
  NavigateToWebAddress(state.web1, base + u"maintop.htm");
  NavigateToWebAddress(state.web2, base + u"news.htm");
  NavigateToWebAddress(state.web3, base + u"app.htm");
}

void RestoreGameSelection(MainWindowState& state, ClientContext& context) {
  const MainSelectionRead read = context.settings.LoadMainSelection(
      static_cast<int>(state.routetype.items.size()), kAllOtherGames.In(context.localizer));
  // A read that stopped early keeps what it reached.
  if (read.routeTypeIndex) state.routetype.selected = *read.routeTypeIndex;
  if (read.gameAreaInfo) state.gameareainfo.text = *read.gameAreaInfo;
  if (read.gameNameInfo) state.gamenameinfo.text = *read.gameNameInfo;
  if (read.gameClassInfo) state.gameclassinfo.text = *read.gameClassInfo;
  if (read.activePage) state.sPageControl1.activePage = *read.activePage;
  ShowActiveTabPictures(state);
}

// Compares with the simplified, traditional and English forms, not just the current language's, so
// a name saved under another language is still recognised.
bool IsAllOtherGames(TextView gameName, const ClientContext& context) {
  const std::array<Text, 3> names = {
      Text(kAllOtherGames.chinese),
      context.localizer.Converter().ToTraditional(kAllOtherGames.chinese),
      Text(kAllOtherGames.english)};
  for (const Text& name : names) {
    if (gameName == name) return true;
  }
  return false;
}

}  // namespace

void RunMainWindowSetup(MainWindowState& state, ClientContext& context) {
  if (context.session.MainSetUpPending) FillAreasAndLines(state, context);
  NavigatePages(state, context.session);
  RestoreGameSelection(state, context);
  // A class text or the "all other games" name counts as a game already chosen, so the button
  // offers a change.
  if (!state.gameclassinfo.text.empty() || IsAllOtherGames(state.gamenameinfo.text, context)) {
    state.addgame.text = kChangeGame.In(context.localizer);
  }
  // Cleared last; another run without a new FormShow then skips the lists and the DNS reading.
  context.session.MainSetUpPending = false;
}

}  // namespace dezor
