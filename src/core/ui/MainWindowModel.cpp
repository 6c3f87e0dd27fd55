/*
 * Turns window, menu, tray and timer events into calls on the connection engine, the batch test,
 * the line selection and the IP changer, which share one MainWindowState with this model. A run
 * goes through FormCreate with its modal login, FormShow, the mainshow timer's set-up, and at the
 * end the close question and the close step. Handlers hand nothing back to draw: changed fields,
 * the tree's revision counter and raised requests in the state carry the result. Once the state
 * holds an exit code, the create and close steps go no further.
 */
#include "core/ui/MainWindowModel.h"

#include <string>

#include "core/base/TextNumber.h"
#include "core/lines/FastestLine.h"
#include "core/netconfig/AdapterReportLines.h"
#include "core/protocol/AccountCheck.h"
#include "core/protocol/AccountMessages.h"
#include "core/protocol/VersionReminder.h"
#include "core/ui/L2tpForceCommand.h"
#include "core/ui/MainWindowCaptions.h"
#include "core/ui/MainWindowClose.h"
#include "core/ui/MainWindowSetup.h"
#include "core/ui/MessageBoxes.h"
#include "core/ui/ServicePages.h"
#include "core/ui/WebAddress.h"
#include "core/ui/WindowCaption.h"
#include "core/vpn/ConnectionTexts.h"

namespace dezor {

namespace {

constexpr char16_t kEnterKey = 13;

constexpr MessageTexts kCloseWhileConnected{u"VPN正在连接,关闭将断开VPN连接,您确定要关闭吗",
                                            u"Network is connected, are you sure you want to "
                                            u"close it?"};
constexpr MessageTexts kLogNotOpened{u"无法打开日志文件：", u"Cannot open the log file: "};
constexpr MessageTexts kAboutCaption{u"关于", u"About"};
constexpr MessageTexts kAboutText{u"Dezor v2.1", u"Dezor Network Game Client v2.1"};

}  // namespace

// Members are built in the order the class declares them: state_ and timers_ come early because
// the batch test, the connection and the IP changer are handed their timers by name here. The
// hooks capture `this`, and one of them reaches health_, which is built last, so no hook may run
// until construction is done.
MainWindowModel::MainWindowModel(ClientContext& context, MainWindowLineParts lineParts,
                                 ConnectionPorts connectionPorts, IpChangePorts ipChangePorts)
    : context_(context),
      lineParts_(lineParts),
      network_(connectionPorts.network),
      timers_(context.loop, TimerHandlers()),
      batchTest_(BatchTestParts{context.localizer, context.loop,
                                timers_["Timer1"], state_.vt1, lineParts.probes,
                                lineParts.pacer, batchView_}),
      connection_(ConnectionShared{context.session, context.localizer, context.profile,
                                   context.http, context.loop, context.tray, context.log},
                  connectionView_,
                  ConnectionTimers{.announcement = timers_["Timer2"],
                                   .dialDeadline = timers_["dialupcheck"],
                                   .dialWatch = timers_["dialupstatus"],
                                   .traffic = timers_["rast12"],
                                   .statusReport = timers_["statuscheck"],
                                   .dropWatch = timers_["autodialstatus"],
                                   .accountCheck = timers_["datecheck"]},
                  ConnectionHooks{[this] { StopBatchTestOnConnection(); },
                                  [this](bool probing) { health_.FollowPhase(probing, connection_.Record()); }},
                  connectionPorts),
      ipChanger_(IpChangeParts{context.session, context.localizer, context.loop, context.log,
                               timers_["autochangeline"], timers_["onechangetime"],
                               ipChangePorts.browserData, connection_, ipChangeView_}),
      hotKey_(context.session, context.localizer, ipChangePorts.hotKeys, context.log,
              [this](TextView text) { state_.statuslabel.text = Text(text); }),
      health_(context, state_, lineParts.healthProber, connectionPorts.ras) {
  // The IP changer takes the connection in its constructor, so the connection can only be given
  // the changer afterwards, once both exist.
  connection_.AttachAutoChangeSchedule(ipChanger_);
  // Part of the answer to "can the fastest line be connected" comes from the connection view, so
  // it is worked out again at each phase change.
  connection_.AddPhaseListener([this](ConnectionPhase) { RefreshFastestLine(); });
}

// Runs while timers_ is being initialised, before connection_ and ipChanger_ exist. That works
// because the lambdas only store `this` and touch those members when a timer fires. The names are
// the keys used with timers_[...] elsewhere, so a renamed timer has to change in both places.
MainWindowTimers::Handlers MainWindowModel::TimerHandlers() {
  return {{"mainshow", [this] { mainshowTimer(); }},
          {"Timer1", [this] { Timer1Timer(); }},
          {"Timer2", [this] { connection_.Timer2Timer(); }},
          {"dialupcheck", [this] { connection_.dialupcheckTimer(); }},
          {"dialupstatus", [this] { connection_.dialupstatusTimer(); }},
          {"autodialstatus", [this] { connection_.autodialstatusTimer(); }},
          {"rast12", [this] { connection_.rast12Timer(); }},
          {"statuscheck", [this] { connection_.statuscheckTimer(); }},
          {"vercheck", [this] { vercheckTimer(); }},
          {"datecheck", [this] { datecheckTimer(); }},
          {"autochangeline", [this] { ipChanger_.autochangelineTimer(); }},
          {"onechangetime", [this] { ipChanger_.onechangetimeTimer(); }}};
}

void MainWindowModel::FormCreate() {
  state_.caption = WindowCaption(context_, context_.title.text);
  context_.launcher.ShowLoginWindow();
  // A failure inside the login window may already have ended the client.
  if (state_.exitCode) return;
  context_.services.CreateRasComponents();
  // Without a login the connection is not up, so Close() goes to the close step without asking.
  // The early return keeps the tray icon from being enabled and the stage from being set to
  // Running over Closing.
  if (!context_.session.LoggedIn) {
    Close();
    return;
  }
  context_.tray.SetEnabled(true);
  context_.tray.SetHint(state_.caption);
  context_.services.SizeRouteLists();
  state_.stage = MainWindowStage::Running;
}

// Only requests the set-up; the work is done on the timer's tick. The flag is set at each showing,
// so showing the window again fills the area and line lists anew.
void MainWindowModel::FormShow() {
  context_.session.MainSetUpPending = true;
  timers_["mainshow"].SetEnabled(true);
}

// Only the Connected phase asks; in any other phase the window may close without a question.
bool MainWindowModel::FormCloseQuery() {
  if (connection_.Phase() != ConnectionPhase::Connected) return true;
  if (AskYesNo(context_, kCloseWhileConnected.In(context_.localizer))) return true;
  state_.minimize.Raise();
  return false;
}

void MainWindowModel::FormClose() {
  if (state_.exitCode) return;  // the process is already ending
  // Set before the close steps run, so whatever reads the stage during them already sees Closing.
  state_.stage = MainWindowStage::Closing;
  RunMainWindowClose(state_, context_, connection_, batchTest_, hotKey_, ipChanger_);
}

void MainWindowModel::Close() {
  if (state_.exitCode) return;
  if (FormCloseQuery()) FormClose();
}

void MainWindowModel::FormKeyPress(char16_t key) {
  if (key == kEnterKey) connection_.btn_connClick();
}

void MainWindowModel::TrayIconLeftClick() { state_.restore.Raise(); }

void MainWindowModel::btn_connClick() { connection_.btn_connClick(); }
void MainWindowModel::btn_disconnClick() { connection_.btn_disconnClick(); }

void MainWindowModel::rb_pptpClick() {
  state_.protocollabel.text = kModeAutoCaption.In(context_.localizer);
}

void MainWindowModel::rb_lp2pClick() {
  state_.protocollabel.text = kModeL2tpCaption.In(context_.localizer);
}

void MainWindowModel::mainshowTimer() {
  RunMainWindowSetup(state_, context_);
  // Makes the set-up run once per showing; FormShow switches the timer on again.
  timers_["mainshow"].SetEnabled(false);
}

// Stopping and showing a balloon are independent: one tick can do both, either or neither, so the
// last reminder is still shown when the timer is stopped in the same tick.
void MainWindowModel::vercheckTimer() {
  const VersionReminderTick tick = RunVersionReminder(context_.session, context_.localizer);
  if (tick.stopTimer) timers_["vercheck"].SetEnabled(false);
  if (tick.balloon) context_.tray.ShowBalloon(*tick.balloon);
}

void MainWindowModel::datecheckTimer() {
  const AccountCheckResult result =
      RunAccountCheck(context_.http, context_.session, context_.localizer);
  if (result.outcome == AccountCheckOutcome::Disconnect) {
    // The disconnect comes first so that the account check's text is what stays in the status
    // label, even if disconnecting writes a status of its own. The warning box comes last, when
    // the label already agrees with it.
    connection_.btn_disconnClick();
    state_.statuslabel.text = result.statusLabel;
    ShowWarningBox(context_, result.message);
  }
  if (result.balloon) context_.tray.ShowBalloon(*result.balloon);
}

void MainWindowModel::N11Click() { context_.launcher.ShowRegistrationDialog(); }
void MainWindowModel::N3Click() { OpenPage(PurchasePageAddress(context_.profile)); }
void MainWindowModel::N4Click() { context_.launcher.ShowPasswordDialog(); }
void MainWindowModel::V1Click() { OpenPage(context_.session.HelpUrl); }
void MainWindowModel::A1Click() { OpenPage(context_.session.FaqUrl); }
void MainWindowModel::N12Click() { OpenPage(context_.session.UserNoticeUrl); }
void MainWindowModel::N13Click() { OpenPage(context_.session.NewsUrl); }
void MainWindowModel::N1Click() { ShowAbout(); }
void MainWindowModel::N14Click() {
  context_.services.RefreshLineList();
  // The refresh can change the rows, so an earlier answer about the fastest line may no longer
  // hold.
  RefreshFastestLine();
}
void MainWindowModel::sButton1Click() { context_.services.AddGameRoutes(); }
void MainWindowModel::sButton2Click() { context_.services.DeleteGameRoutes(); }
void MainWindowModel::sButton3Click() {
  for (const Text& line : AdapterReportLines(context_.services.ReadAdapters())) {
    ShowPlainMessage(context_, line);
  }
}
void MainWindowModel::L2TPQ1Click() { RunL2tpForceCommand(context_, network_); }
void MainWindowModel::N15Click() { context_.launcher.ShowSettingsDialog(); }

void MainWindowModel::addgameClick() { context_.launcher.ShowGameChooser(); }

void MainWindowModel::sPageControl1Change(int page) {
  // The page must be stored first, because ShowActiveTabPictures is given only the state and works
  // from it.
  state_.sPageControl1.activePage = page;
  ShowActiveTabPictures(state_);
}
void MainWindowModel::viewlogClick() {
  const Text path = context_.log.FilePath();
  // With no log file path there is nothing to open, and the click passes without a message.
  if (path.empty()) return;
  // Only the log's own fixed path is opened; the file exists once the client
  // has started, which it logs.
  if (!context_.shell.OpenAddress(path)) {
    ShowWarningBox(context_, kLogNotOpened.In(context_.localizer) + path);
  }
}

void MainWindowModel::N9Click() { state_.restore.Raise(); }
void MainWindowModel::N5Click() { connection_.btn_connClick(); }
void MainWindowModel::N6Click() { connection_.btn_disconnClick(); }
void MainWindowModel::N16Click() { context_.launcher.ShowSettingsDialog(); }
void MainWindowModel::N8Click() { ShowAbout(); }

void MainWindowModel::N7Click() {
  // Choosing exit already states the intent, so a live connection is dropped first. Close() then
  // looks at the phase afresh: if it has left Connected no question is asked, otherwise the usual
  // one appears.
  if (connection_.Phase() == ConnectionPhase::Connected) connection_.btn_disconnClick();
  Close();
}

void MainWindowModel::HotKeyDown() { onechangelineClick(); }

void MainWindowModel::onechangelineClick() { ipChanger_.onechangelineClick(); }

void MainWindowModel::AreaTxt2Change() {
  lines_.AreaChanged();
  RefreshFastestLine();
}

void MainWindowModel::linenamesearchClick() {
  lines_.Search();
  RefreshFastestLine();
}

void MainWindowModel::fastestlineClick() {
  // Works the enabled flag out again rather than relying on the one last drawn, since the tray and
  // main menu commands both end here. A disabled command then does nothing, and the row test below
  // keeps an empty result from being dereferenced.
  RefreshFastestLine();
  if (!state_.mm1.fastestline.enabled) return;
  const std::optional<std::size_t> row = FastestRow(state_.vt1);
  if (!row) return;
  context_.log.Write(LogLevel::Info, "lines",
                     u"connect fastest: " + state_.vt1.At(*row).record.name + u" at " +
                         state_.vt1.At(*row).record.delay + u" ms");
  // Takes the same path as a user's click, focusing the row and letting the line selection take
  // it. This has to come before connecting, which is given no line of its own.
  vt1Click(row);
  connection_.btn_connClick();
}

void MainWindowModel::fastestline2Click() { fastestlineClick(); }

void MainWindowModel::qualityClick() { context_.launcher.ShowHealthWindow(); }

void MainWindowModel::quality2Click() { qualityClick(); }

// Two conditions must both hold: the connection view offers the command, and FastestRow finds a
// row in the tree. An offer without such a row disables the main window's and the tray's entries
// alike. Call this after anything that changes the rows, their delays or the phase.
void MainWindowModel::RefreshFastestLine() {
  const bool usable = connectionView_.Offered().connectFastest && FastestRow(state_.vt1).has_value();
  state_.mm1.fastestline.enabled = usable;
  state_.taskmenu1.fastestline2.enabled = usable;
}

void MainWindowModel::vt1FocusChanged(std::optional<std::size_t> focusedRow) {
  LineTree& tree = state_.vt1;
  // Positions count from zero, so with 5 rows 4 is the last one accepted and 5 is ignored, as is
  // an empty position.
  if (!focusedRow || *focusedRow >= tree.Size()) return;
  const LineNodeId row = tree.At(*focusedRow).id;
  // The tree keeps its focus by node id, so the position is translated first. Reporting the row
  // that already has the focus leaves the revision alone and causes no needless redraw.
  if (tree.IsFocused(row)) return;
  tree.SetFocused(row);
  ++state_.vt1Revision;
}

// RowChosen() takes no row, so the focus has to move before it is called. It is called even when
// the position is empty or out of range, which leaves the focus where it was.
void MainWindowModel::vt1Click(std::optional<std::size_t> focusedRow) {
  vt1FocusChanged(focusedRow);
  lines_.RowChosen();
}

void MainWindowModel::vt1HeaderClick(int position) { lines_.HeaderClick(position); }

void MainWindowModel::LineEnterKey() { connection_.btn_connClick(); }

void MainWindowModel::N17Click() { cesuClick(); }

void MainWindowModel::N18Click() { connection_.btn_connClick(); }

void MainWindowModel::N19Click() { lines_.CopyLineName(lineParts_.clipboard); }

// The single-line test and its window are wired in here.
void MainWindowModel::cesuClick() {
  const SpeedTestOutcome outcome = context_.launcher.ShowSpeedTest(
      {state_.AreaTxt2.SelectedText(), state_.IPAddrTxt.SelectedText()});
  if (outcome == SpeedTestOutcome::LineBoxFocus) state_.focusIPAddrTxt.Raise();
}

void MainWindowModel::btn_speedClick() {
  // The button's present caption goes in with the selected line; a new caption comes back through
  // BatchView, not through the result. Results not tested below need nothing from the window.
  const SpeedButtonResult result =
      batchTest_.btn_speedClick(state_.IPAddrTxt.SelectedText(), state_.btn_speed.text);
  if (result == SpeedButtonResult::FocusLineBox) state_.focusIPAddrTxt.Raise();
  if (result == SpeedButtonResult::Started) {
    context_.log.Write(LogLevel::Info, "batch",
                       u"test started on " + DecimalText(state_.vt1.Size()) +
                           u" lines");
  }
  if (result == SpeedButtonResult::Paused) context_.log.Write(LogLevel::Info, "batch", u"test paused");
}

void MainWindowModel::Timer1Timer() { batchTest_.Timer1Tick(); }

void MainWindowModel::StopBatchTestOnConnection() {
  // Read before the stop, which ends the run; asked afterwards, the answer could no longer tell
  // whether a test was interrupted, and the log line depends on it.
  const bool wasRunning = batchTest_.Running();
  batchTest_.StopOnConnection();
  if (wasRunning) context_.log.Write(LogLevel::Info, "batch", u"test stopped: connection up");
}

void MainWindowModel::ApplyLanguage(const LanguageApplied& applied) {
  ApplyCaptions(state_, MainWindowCaptionSlots(), applied.mainWindowCaptions);
  // Comes after ApplyCaptions, so that the window caption is built from the text the state holds
  // once the new captions are in.
  state_.caption = WindowCaption(context_, state_.caption);
}

void MainWindowModel::ShowAccountStatus(const Text& userLabel, const Text& statusLabel,
                                        const Text& localIpLabel) {
  state_.userlabel.text = userLabel;
  state_.statuslabel.text = statusLabel;
  state_.localiplabel.text = localIpLabel;
}

void MainWindowModel::ShowRouteTypes(const RouteCatalogueDownload& routes) {
  // An absent list keeps the present items. The items are replaced before the selection is made
  // because that looks at the new list: 3 items select index 0, while an empty list selects
  // nothing.
  if (routes.routeTypeItems) state_.routetype.items = *routes.routeTypeItems;
  if (routes.selectFirstRouteType) {
    state_.routetype.selected =
        state_.routetype.items.empty() ? std::nullopt : std::optional<int>(0);
  }
}

// The timers start disabled, so no version reminder appears until this call; vercheckTimer
// switches the timer off again when the reminder says so.
void MainWindowModel::StartVersionReminder() { timers_["vercheck"].SetEnabled(true); }

void MainWindowModel::ShowAbout() {
  const Localizer& localizer = context_.localizer;
  context_.prompt.ShowMessage({PromptIcon::None, PromptButtons::Ok, kAboutCaption.In(localizer),
                               kAboutText.In(localizer)});
}

void MainWindowModel::OpenPage(TextView address) { OpenWebAddress(context_.shell, address); }

}  // namespace dezor
