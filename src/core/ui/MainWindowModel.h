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
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "core/ipchange/HotKeyRegistrar.h"
#include "core/ipchange/IpChanger.h"
#include "core/l10n/LanguageChoice.h"
#include "core/latency/BatchLatencyEngine.h"
#include "core/latency/BatchTestView.h"
#include "core/latency/ProbePool.h"
#include "core/latency/ProducerPacer.h"
#include "core/ports/ClipboardPort.h"
#include "core/protocol/ListDownloads.h"
#include "core/ui/ClientContext.h"
#include "core/ui/LineSelection.h"
#include "core/ui/MainWindowState.h"
#include "core/ui/MainWindowTimers.h"
#include "core/ui/MainWindowConnectionView.h"
#include "core/ui/MainWindowHealth.h"
#include "core/ui/MainWindowIpChangeView.h"
#include "core/vpn/ConnectionEngine.h"

namespace dezor {

// What only the main window's line tools use; each must outlive the model.
struct MainWindowLineParts {
  ClipboardPort& clipboard;
  ProbePool& probes;     // the batch test's workers
  ProducerPacer& pacer;  // the batch test's producer
  HealthProber& healthProber;  // the connected line's echoes
};

class MainWindowModel {
 public:
  // Creates the window's timers, all disabled, and the connection engine.
  MainWindowModel(ClientContext& context, MainWindowLineParts lineParts,
                  ConnectionPorts connectionPorts, IpChangePorts ipChangePorts);
  MainWindowModel(const MainWindowModel&) = delete;
  MainWindowModel& operator=(const MainWindowModel&) = delete;

  const MainWindowState& State() const { return state_; }
  MainWindowState& MutableState() { return state_; }
  Timer& TimerNamed(std::string_view name) const { return timers_[name]; }
  // The line lists, for the services that rebuild them at set-up and refresh.
  LineSelection& Lines() { return lines_; }
  const BatchLatencyEngine& BatchTest() const { return batchTest_; }
  // The connect, disconnect and watcher handlers behind the window.
  ConnectionEngine& Connection() { return connection_; }
  // The main window as the connection sees it, whose offers the speed-test
  // window's host combines with its own.
  MainWindowConnectionView& ConnectionView() { return connectionView_; }
  const ConnectionEngine& Connection() const { return connection_; }
  // The IP-change hot key, registered from the settings.
  HotKeyRegistrar& HotKey() { return hotKey_; }
  // The automatic and one-key IP changes.
  IpChanger& IpChange() { return ipChanger_; }
  // The connected line's health.
  const ConnectionHealth& Health() const { return health_.Health(); }
  // Whether the client measures the connected line's health at all.
  bool HealthProbingOn() const { return context_.healthProbing; }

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
  // The hot-key message: whatever the key, it clicks `onechangeline`.
  void HotKeyDown();

  // --- Connection ---
  void btn_connClick();
  void btn_disconnClick();
  void rb_pptpClick();
  void rb_lp2pClick();
  // The choose-game button: the game chooser, modally.
  void addgameClick();
  // The user chose page `page` of the tab control.
  void sPageControl1Change(int page);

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
  void L2TPQ1Click();  // hidden: the L2TP preparation on demand
  // Buttons that are never shown: "加载路由表" installs the game routes,
  // "删除路由表" deletes them, "查看网卡" shows the adapter report one line
  // per message box.
  void sButton1Click();
  void sButton2Click();
  void sButton3Click();
  void N15Click();  // settings
  void viewlogClick();  // opens the diagnostics log file
  void onechangelineClick();  // hidden: the one-key IP change
  void fastestlineClick();  // connects the line the batch test found fastest
  void qualityClick();      // the connection quality window
  // --- Tray menu ---
  void N9Click();   // show the main window
  void N5Click();   // connect
  void N6Click();   // disconnect
  void N16Click();  // settings
  void fastestline2Click();  // as fastestlineClick
  void quality2Click();      // as qualityClick
  void N8Click();   // about
  void N7Click();   // exit

  // --- Line selection and the batch test ---
  void AreaTxt2Change();
  // The search button, and Enter in the search box.
  void linenamesearchClick();
  // The tree's focused row moved (keyboard or mouse); nothing when no row is
  // focused. Positions are display positions.
  void vt1FocusChanged(std::optional<std::size_t> focusedRow);
  // A click or double click on the tree, with the row focused then.
  void vt1Click(std::optional<std::size_t> focusedRow);
  void vt1HeaderClick(int position);
  // Enter in the tree or in the line box: connect.
  void LineEnterKey();
  void N17Click();  // single-line test
  void N18Click();  // connect
  void N19Click();  // copy the line name
  void cesuClick();
  void btn_speedClick();
  void Timer1Timer();
  // The connection came up: the batch test stops and the tree keeps its order.
  void StopBatchTestOnConnection();

  // --- From the login window ---
  void ApplyLanguage(const LanguageApplied& applied);
  void ShowAccountStatus(const Text& userLabel, const Text& statusLabel, const Text& localIpLabel);
  void ShowRouteTypes(const RouteCatalogueDownload& routes);
  void StartVersionReminder();

 private:
  void ShowAbout();
  // Whether "connect fastest" can be used now, into both menus.
  void RefreshFastestLine();
  void OpenPage(TextView address);
  MainWindowTimers::Handlers TimerHandlers();

  // What the batch test changes in the window: the rows and the button.
  class BatchView final : public BatchTestView {
   public:
    BatchView(MainWindowState& state, std::function<void()> measured)
        : state_(state), measured_(std::move(measured)) {}
    void RowChanged(std::size_t) override {
      ++state_.vt1Revision;
      measured_();
    }
    void TreeResorted() override { ++state_.vt1Revision; }
    void SpeedButtonCaptionChanged(const Text& caption) override {
      state_.btn_speed.text = caption;
    }

   private:
    MainWindowState& state_;
    std::function<void()> measured_;
  };

  ClientContext& context_;
  MainWindowLineParts lineParts_;
  NetworkChanges& network_;
  MainWindowState state_;
  MainWindowTimers timers_;
  BatchView batchView_{state_, [this] { RefreshFastestLine(); }};
  BatchLatencyEngine batchTest_;
  LineSelection lines_{state_, context_, batchTest_};
  MainWindowConnectionView connectionView_{context_, state_};
  ConnectionEngine connection_;
  MainWindowIpChangeView ipChangeView_{context_, state_};
  IpChanger ipChanger_;
  HotKeyRegistrar hotKey_;
  MainWindowHealth health_;
};

}  // namespace dezor
