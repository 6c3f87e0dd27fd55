/*
 * Pairs the caption names of the login window with small functions that find the matching text in
 * a LoginWindowState, so a caller can write captions into whichever state it passes in.
 */
#include "core/ui/LoginWindowCaptions.h"

namespace dezor {

namespace {

// The u"" prefix joins with the narrow literal in `control` and makes it UTF-16.
#define DEZOR_SLOT(control, member) \
  CaptionSlot<LoginWindowState> { u"" control, [](LoginWindowState& s) -> Text* { return &s.member; } }

constexpr CaptionSlot<LoginWindowState> kSlots[] = {
    DEZOR_SLOT("Caption", caption),
    DEZOR_SLOT("sLabel1", sLabel1.text),
    DEZOR_SLOT("sLabel2", sLabel2.text),
    DEZOR_SLOT("sLabel3", sLabel3.text),
    DEZOR_SLOT("chkpass", chkpass.text),
    DEZOR_SLOT("sButton1", sButton1.text),
    DEZOR_SLOT("sButton2", sButton2.text),
    DEZOR_SLOT("sButton3", sButton3.text),
    DEZOR_SLOT("sButton4", sButton4.text),
    DEZOR_SLOT("btn_login", btn_login.text),
    DEZOR_SLOT("btn_exit", btn_exit.text),
    DEZOR_SLOT("Label3", Label3.text),
    DEZOR_SLOT("sGroupBox1", sGroupBox1.text),
};

#undef DEZOR_SLOT

}  // namespace

std::span<const CaptionSlot<LoginWindowState>> LoginWindowCaptionSlots() { return kSlots; }

}  // namespace dezor
