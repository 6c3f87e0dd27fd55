#include "core/ui/MainWindowClose.h"

namespace dezor {

namespace {

MainSelection SelectionOf(const MainWindowState& state) {
  MainSelection selection;
  selection.areaIndex = state.AreaTxt2.SelectedIndex();
  selection.lineIndex = state.IPAddrTxt.SelectedIndex();
  selection.activePage = state.sPageControl1.activePage;
  selection.routeTypeIndex = state.routetype.SelectedIndex();
  selection.gameAreaInfo = state.gameareainfo.text;
  selection.gameNameInfo = state.gamenameinfo.text;
  selection.gameClassInfo = state.gameclassinfo.text;
  return selection;
}

}  // namespace

void RunMainWindowClose(MainWindowState& state, ClientContext& context,
                        ConnectionEngine& connection, BatchLatencyEngine& batchTest,
                        HotKeyRegistrar& hotKey, IpChanger& ipChanger) {
  Session& session = context.session;
  MainWindowServices& services = context.services;
  if (session.LoggedIn) context.settings.SaveMainSelection(SelectionOf(state));
  hotKey.Release();
  batchTest.EndOnExit();
  connection.EndOnExit();
  ipChanger.Close();
  context.tray.SetEnabled(false);
  // Without the program folder the names would point into the working folder.
  if (!session.AppDir.empty()) {
    context.files.DeleteFileIfExists(session.AppDir + u"delroute.bat");
    context.files.DeleteFileIfExists(session.AppDir + u"route.bat");
  }
  services.FreeRasComponents();
  // Marked as ending first: where the process cannot end (tests), the loop and
  // the windows still see that it is over.
  context.loop.Terminate();
  state.exitCode = 0;
  context.log.Write(LogLevel::Info, "app", u"ended with exit code 0");
  // At once: the batch test's probes may be blocked in an echo or a name lookup
  // for seconds, and nothing waits for them.
  context.process.ExitNow(0);
}

}  // namespace dezor
