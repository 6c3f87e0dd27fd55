/*
 * Brings the registered hot key in line with the settings. ApplySettings either releases it or
 * resolves the name and calls SetHotKeyClick, which releases the old key before registering the
 * new one. The session holds the identifier that Release hands back.
 */
#include "core/ipchange/HotKeyRegistrar.h"

#include "core/base/TextNumber.h"
#include "core/ipchange/HotKeyNames.h"
#include "core/ipchange/IpChangeTexts.h"

namespace dezor {

namespace {

constexpr std::string_view kLogArea = "ipchange";

}  // namespace

void HotKeyRegistrar::ApplySettings() {
  const ConnectionOptions& options = session_.Options;
  if (options.HotKeyEnabled == Switch::Off) {
    Release();
    return;
  }
  // A switch that is neither on nor off leaves the registration as it is.
  if (options.HotKeyEnabled != Switch::On) return;
  const std::optional<std::uint16_t> key = VirtualKeyOf(options.HotKeyName);
  if (!key) {
    log_.Write(LogLevel::Warning, kLogArea,
               u"hot key \"" + options.HotKeyName + u"\" is not a known key: none registered");
    return;
  }
  SetHotKeyClick(*key);
}

void HotKeyRegistrar::SetHotKeyClick(std::uint16_t virtualKey) {
  Release();
  const HotKeyRegistration registration = keys_.Register(virtualKey);
  session_.HotKeyAtom = registration.id;
  // Set for a refused key too, so the next Release still gives its identifier back.
  registered_ = true;
  const Text name = session_.Options.HotKeyName;
  if (registration.accepted) {
    log_.Write(LogLevel::Info, kLogArea, u"hot key " + name + u" registered");
    // Once a key is accepted, a later refusal is shown again, even of the same key.
    refusalShown_.reset();
    return;
  }
  log_.Write(LogLevel::Warning, kLogArea,
             u"hot key " + name + u" refused by the system: error " +
                 DecimalText(registration.error));
  // The log gets each refusal, the status line only the first in a row for the same key.
  if (refusalShown_ == virtualKey) return;
  refusalShown_ = virtualKey;
  if (showStatus_) showStatus_(HotKeyRefusedStatus(localizer_, name));
}

void HotKeyRegistrar::Release() {
  if (!registered_) return;
  keys_.Release(session_.HotKeyAtom);
  registered_ = false;
  log_.Write(LogLevel::Info, kLogArea, u"hot key released");
}

}  // namespace dezor
