#pragma once
// Where the captions of a language change land in a window's state: one slot
// per control name of the caption tables. A slot gives the text the caption
// replaces, or nullptr when the control has no such text at the moment (the
// caption then changes nothing).
#include <span>
#include <string_view>
#include <vector>

#include "core/base/Text.h"
#include "core/l10n/LanguageChoice.h"

namespace dezor {

template <typename State>
struct CaptionSlot {
  std::u16string_view control;
  Text* (*text)(State&);
};

// Sets every caption whose control has a slot; returns the control names that
// have none (a table the window does not know).
template <typename State>
std::vector<Text> ApplyCaptions(State& state, std::span<const CaptionSlot<State>> slots,
                                const std::vector<AppliedCaption>& captions) {
  std::vector<Text> unknown;
  for (const AppliedCaption& caption : captions) {
    bool found = false;
    for (const CaptionSlot<State>& slot : slots) {
      if (slot.control == caption.control) {
        if (Text* text = slot.text(state)) *text = caption.caption;
        found = true;
        break;
      }
    }
    if (!found) unknown.push_back(caption.control);
  }
  return unknown;
}

}  // namespace dezor
