#pragma once
// The main window (Tfrmmain) shell: its create, show, set-up, close-question
// and close steps, the menu and tray commands, the periodic account and version
// checks, and what the login window hands over (captions, status strip, route
// types). The work behind connect, disconnect, the line lists, routes and DNS
// is reached through MainWindowServices.
//
// The window class calls the handlers on its events, pushes what the user typed
// or selected into MutableState() first, and re-renders from State() after
// every event and timer tick.
#include <string_view>

#include "core/l10n/LanguageChoice.h"
#include "core/protocol/ListDownloads.h"
#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowState.h"
#include "core/ui/MainWindowTimers.h"

namespace dezor {

class MainWindowModel {
 public:
  // Creates the window's timers, all disabled.
  explicit MainWindowModel(ClientContext& context);
  MainWindowModel(const MainWindowModel&) = delete;
  MainWindowModel& operator=(const MainWindowModel&) = delete;

  const MainWindowState& State() const { return state_; }
  MainWindowState& MutableState() { return state_; }
  Timer& TimerNamed(std::string_view name) const { return timers_[name]; }

  // --- Window events ---
  // Shows the login window; without a login the window closes at once.
  void FormCreate();
  void FormShow();
  // The close question: false keeps the window open (and minimizes it).
  bool FormCloseQuery();
  // The close step; it ends the process.
  void FormClose();
  // Closing as the window's close box and the exit command do it: the close
  // question, then the close step when it allows.
  void Close();
  // A key the window itself received; Enter starts the connection.
  void FormKeyPress(char16_t key);
  void TrayIconLeftClick();

  // --- Timers ---
  void mainshowTimer();
  void vercheckTimer();
  void datecheckTimer();

  // --- Main menu ---
  void N11Click();  // register
  void N3Click();   // purchase page
  void N4Click();   // password
  void V1Click();   // help
  void A1Click();   // FAQ
  void N12Click();  // user notice
  void N13Click();  // news
  void N1Click();   // about
  void N14Click();  // refresh the line list
  void N15Click();  // settings
  // --- Tray menu ---
  void N9Click();   // show the main window
  void N5Click();   // connect
  void N6Click();   // disconnect
  void N16Click();  // settings
  void N8Click();   // about
  void N7Click();   // exit

  // --- From the login window ---
  void ApplyLanguage(const LanguageApplied& applied);
  void ShowAccountStatus(const Text& userLabel, const Text& statusLabel, const Text& localIpLabel);
  void ShowRouteTypes(const RouteCatalogueDownload& routes);
  void StartVersionReminder();

 private:
  void ShowAbout();
  void OpenPage(TextView address);
  MainWindowTimers::Handlers TimerHandlers();

  ClientContext& context_;
  MainWindowState state_;
  MainWindowTimers timers_;
};

}  // namespace dezor
