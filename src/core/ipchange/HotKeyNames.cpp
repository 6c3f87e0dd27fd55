/*
 * Finds a key's code by exact comparison with a fixed table; "f6" or an empty name gives none.
 */
#include "core/ipchange/HotKeyNames.h"

#include <array>
#include <utility>

namespace dezor {

namespace {

// The count is part of the type, so a new key needs it raised.
constexpr std::array<std::pair<TextView, std::uint16_t>, 9> kHotKeys{{
    {u"F6", 0x75},
    {u"F7", 0x76},
    {u"F8", 0x77},
    {u"F9", 0x78},
    {u"F10", 0x79},
    {u"F11", 0x7A},
    {u"F12", 0x7B},
    {u"HOME", 0x24},
    {u"END", 0x23},
}};

}  // namespace

std::optional<std::uint16_t> VirtualKeyOf(TextView hotKeyName) {
  for (const auto& [name, key] : kHotKeys) {
    if (name == hotKeyName) return key;
  }
  return std::nullopt;
}

}  // namespace dezor
