#pragma once
// Where the login window's caption table lands in its state.
#include <span>

#include "core/ui/CaptionSlots.h"
#include "core/ui/LoginWindowState.h"

namespace dezor {

std::span<const CaptionSlot<LoginWindowState>> LoginWindowCaptionSlots();

}  // namespace dezor
