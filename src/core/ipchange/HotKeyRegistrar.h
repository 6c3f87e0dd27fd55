#pragma once
// The IP change's hot key on the main window: registered from the settings
// (at start and when the settings dialog confirms them), released when they
// switch it off and at exit. A key the system refuses (another program holds
// it) is logged and named once in the status line; the key then does nothing.
#include <cstdint>
#include <functional>
#include <optional>

#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/ports/HotKeyPort.h"
#include "core/ports/LogPort.h"
#include "core/session/Session.h"

namespace dezor {

class HotKeyRegistrar {
 public:
  // `showStatus` puts a text in the main window's status line.
  HotKeyRegistrar(Session& session, const Localizer& localizer, HotKeyPort& keys, LogPort& log,
                  std::function<void(TextView)> showStatus)
      : session_(session),
        localizer_(localizer),
        keys_(keys),
        log_(log),
        showStatus_(std::move(showStatus)) {}

  // The settings' hot key: registered when it is on and names a known key,
  // released when it is off.
  void ApplySettings();
  // SetHotKeyClick: `HotKeyAtom` becomes the registration's identifier. A key
  // registered before is released first, so a changed key replaces the old
  // one and the atom is not added twice.
  void SetHotKeyClick(std::uint16_t virtualKey);
  // The release of the close step and of a switched-off hot key; nothing when
  // no key was registered.
  void Release();

 private:
  Session& session_;
  const Localizer& localizer_;
  HotKeyPort& keys_;
  LogPort& log_;
  std::function<void(TextView)> showStatus_;
  bool registered_ = false;
  // The key whose refusal the status line has shown.
  std::optional<std::uint16_t> refusalShown_;
};

}  // namespace dezor
