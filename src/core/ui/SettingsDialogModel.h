#pragma once
// The advanced settings window (TForm7): the connection's options and the DNS
// choice, read from the settings into the window and the setting mirrors when
// it is created, checked and stored when confirmed.
//
// The program creates one instance at start that is never shown, so that the
// mirrors hold the stored options and the hot key is registered; each opening
// from the menus creates another, which reloads them the same way.
#include "core/ipchange/HotKeyRegistrar.h"
#include "core/netconfig/NetworkChanges.h"
#include "core/ui/ClientContext.h"
#include "core/ui/SettingsDialogState.h"
#include "core/vpn/ConnectionStatus.h"

namespace dezor {

class SettingsDialogModel {
 public:
  // `hotKey` registers and releases the IP change's hot key; `network`
  // restores the local DNS servers when the default choice is confirmed;
  // while `connection` is connected only the DNS choice can change.
  SettingsDialogModel(ClientContext& context, HotKeyRegistrar& hotKey, NetworkChanges& network,
                      const ConnectionStatus& connection)
      : context_(context), hotKey_(hotKey), network_(network), connection_(connection) {}

  const SettingsDialogState& State() const { return state_; }
  SettingsDialogState& MutableState() { return state_; }

  // Five blocks read in turn, each into its controls and then its mirrors; a
  // block that fails part-way leaves its mirrors as they were.
  void FormCreate();
  // The captions in the interface language; the IP change's two groups
  // hidden unless the server offers it; all but the DNS group disabled while
  // connected.
  void FormShow();
  void sButton1Click();  // confirm: checks, stores, applies, closes
  void sButton2Click();  // cancel: nothing stored

 private:
  // The DNS choice's servers and their storing. False when the manual
  // choice's box is empty (the box said so).
  bool StoreDnsChoice();
  // The interval checks in their order; false after the first refusal's box.
  bool IntervalsAccepted();
  void StoreOptions();

  ClientContext& context_;
  HotKeyRegistrar& hotKey_;
  NetworkChanges& network_;
  const ConnectionStatus& connection_;
  SettingsDialogState state_;
};

}  // namespace dezor
