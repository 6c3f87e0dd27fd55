#pragma once
// The client's settings in the registry: one typed operation per moment at
// which a window reads or writes them. Each operation is one guarded block (the
// settings dialog's loading is five): the first failure ends the block, keeps
// what was read before and is reported in the result, never raised.
#include "core/ports/RegistryPort.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsValues.h"

namespace dezor {

class SettingsStore {
 public:
  SettingsStore(RegistryPort& registry, DataProtectionPort& protection,
                SettingsKeys keys = SettingsKeys());

  // Login window's create step: "savepassword"; when set, "username" and
  // "password"; then "savelang".
  LoginValuesRead LoadLoginValues();
  // After an accepted login: "savepassword", "saveautodial", "savelang"; when
  // remembering, "username" and the protected "password". The password is never
  // written in the clear: when it cannot be protected the block fails there.
  bool SaveLoginValues(const LoginValuesToSave& values);

  // Settings dialog's create step: DNS, hot key, automatic change, redial and
  // general blocks, each opening the user key on its own.
  OptionsRead LoadOptions();
  // Settings dialog's confirm, first store: "selectdnsindex" and "selectdnsvalue".
  bool SaveDnsChoice(TextView index, TextView servers);
  // Settings dialog's confirm, after validation: three guarded groups.
  OptionsSaved SaveOptions(const OptionsToSave& options);

  // Main window's set-up step: "selectdnsindex" and, for a choice other than
  // empty or "1", "selectdnsvalue".
  DnsChoiceRead LoadDnsChoice();

  // Main window's set-up step: the game selection and the active tab from the
  // machine key (created when missing). `routeTypeCount` is the number of
  // entries of `routetype`; `allOtherGamesText` the all-other-games caption of
  // the current language. A stored number that is not a decimal number ends the
  // step.
  MainSelectionRead LoadMainSelection(int routeTypeCount, TextView allOtherGamesText);
  // Full rebuild of the area lists: "AREACombobox2", then "IPCombobox2".
  AreaLineIndexesRead LoadAreaLineIndexes();
  // Main window's close step (logged in): every value of the machine key.
  bool SaveMainSelection(const MainSelection& selection);

 private:
  DnsOptionsRead LoadDnsOptions();
  HotKeyOptionsRead LoadHotKeyOptions();
  AutoChangeOptionsRead LoadAutoChangeOptions();
  RedialOptionsRead LoadRedialOptions();
  GeneralOptionsRead LoadGeneralOptions();

  RegistryPort& registry_;
  DataProtectionPort& protection_;
  SettingsKeys keys_;
};

}  // namespace dezor
