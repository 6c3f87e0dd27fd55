#pragma once
// The state of window controls as the window models keep it. A window class
// creates its controls, forwards events to its model and then renders every
// control from these values; it decides nothing itself.
//
// One-shot requests (navigate a browser, move the focus, minimize) carry a
// serial number that grows with every request, so a renderer acts once per
// request however often it re-renders.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/Text.h"

namespace dezor {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kRed{255, 0, 0};

// A request the renderer carries out once: act when `serial` differs from the
// serial last acted on.
struct Request {
  std::uint32_t serial = 0;
  void Raise() { ++serial; }
};

// A request to move the keyboard focus to one control of a window.
template <typename ControlId>
struct FocusRequest {
  std::optional<ControlId> target{};
  std::uint32_t serial = 0;
  void Request(ControlId control) {
    target = control;
    ++serial;
  }
};

// Static texts, group boxes and tab captions.
struct Label {
  Text text{};
  bool visible = true;
  bool enabled = true;
  std::optional<Rgb> fontColor{};  // the window's default colour when empty
};

struct Button {
  Text text{};
  bool visible = true;
  bool enabled = true;
};

struct Edit {
  Text text{};
  bool visible = true;
  bool enabled = true;
};

// Check boxes and radio buttons.
struct CheckBox {
  Text text{};
  bool checked = false;
  bool visible = true;
  bool enabled = true;
};

struct ComboBox {
  std::vector<Text> items{};
  std::optional<int> selected{};  // none selected when empty
  Text text{};                  // shown while nothing is selected
  bool visible = true;
  bool enabled = true;

  // The selected index, or -1 when none is selected, as the registry keeps it.
  int SelectedIndex() const { return selected.value_or(-1); }
  // The index of the first item equal to `item`; none when no item is.
  std::optional<int> IndexOf(TextView item) const {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] == item) return static_cast<int>(i);
    }
    return std::nullopt;
  }
  // The text of the selected item, or `text` when none is selected.
  Text SelectedText() const {
    if (selected && *selected >= 0 && *selected < static_cast<int>(items.size()))
      return items[static_cast<std::size_t>(*selected)];
    return text;
  }
};

struct MenuItem {
  Text text{};
  bool visible = true;
  bool enabled = true;
};

// An embedded browser: `url` is the page to show; `navigate` asks for a
// navigation to it (also when the address is the same as before).
struct Browser {
  Text url{};
  Request navigate{};
  bool visible = true;

  void Navigate(Text address) {
    url = std::move(address);
    navigate.Raise();
  }
};

struct PageControl {
  int activePage = 0;
  bool visible = true;
};

struct ListColumn {
  Text text{};
  int width = 0;
};

}  // namespace dezor
