#pragma once
// Where the main window's caption table lands in its state.
#include <span>

#include "core/ui/CaptionSlots.h"
#include "core/ui/MainWindowState.h"

namespace dezor {

std::span<const CaptionSlot<MainWindowState>> MainWindowCaptionSlots();

}  // namespace dezor
