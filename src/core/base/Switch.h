#pragma once
// An on/off option as the client holds it once read. The settings keep such
// options as flags; an option that was never read, or whose block could not
// be read whole, is Unset, and then neither its "on" nor its "off" branch runs.
namespace dezor {

enum class Switch { Unset, Off, On };

constexpr Switch SwitchOf(bool on) { return on ? Switch::On : Switch::Off; }

}  // namespace dezor
