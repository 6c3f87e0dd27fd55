/*
 * Connects the caption names of the main window with the places in MainWindowState where their
 * texts live: labels, buttons, tab sheets, tree columns and the items of three menus. An entry
 * holds a name and a function that returns the address of the text in a given state, so the table
 * itself holds no window data and can be constant. One entry, `routetype`, can have no place to
 * write to.
 */
#include "core/ui/MainWindowCaptions.h"

namespace dezor {

namespace {

// Entry 0 of `routetype`, or nullptr while the list has no entries.
Text* AllGamesEntry(MainWindowState& s) {
  // The address points into the item list, so it is good only until that list is refilled. A
  // caller must test for nullptr before writing.
  return s.routetype.items.empty() ? nullptr : &s.routetype.items.front();
}

// `member` is pasted after `s.`, so it may be a longer path such as `mm1.N2.text` or an array
// element such as `vt1Columns[0].text`.
#define DEZOR_SLOT(control, member) \
  CaptionSlot<MainWindowState> { u"" control, [](MainWindowState& s) -> Text* { return &s.member; } }

// The names are plain keys and need not match the member path: "N17" lands in `linemenu.N17.text`,
// and "vt1.Columns[0]" in `vt1Columns[0].text`.
constexpr CaptionSlot<MainWindowState> kSlots[] = {
    DEZOR_SLOT("Caption", caption),
    DEZOR_SLOT("sLabel2", sLabel2.text),
    DEZOR_SLOT("sLabel3", sLabel3.text),
    DEZOR_SLOT("sLabel4", sLabel4.text),
    DEZOR_SLOT("sLabel5", sLabel5.text),
    DEZOR_SLOT("sLabel6", sLabel6.text),
    DEZOR_SLOT("sLabel7", sLabel7.text),
    DEZOR_SLOT("addgame", addgame.text),
    DEZOR_SLOT("gamenameinfo", gamenameinfo.text),
    DEZOR_SLOT("sTabSheet1", sTabSheet1.text),
    DEZOR_SLOT("sTabSheet2", sTabSheet2.text),
    DEZOR_SLOT("rb_pptp", rb_pptp.text),
    DEZOR_SLOT("rb_lp2p", rb_lp2p.text),
    DEZOR_SLOT("rb_mod3", rb_mod3.text),
    DEZOR_SLOT("rb_mod4", rb_mod4.text),
    // The table names the all-games entry, entry 0 of the drop-down list.
    CaptionSlot<MainWindowState>{u"routetype", &AllGamesEntry},
    DEZOR_SLOT("sCheckBox1", sCheckBox1.text),
    DEZOR_SLOT("btn_speed", btn_speed.text),
    DEZOR_SLOT("cesu", cesu.text),
    DEZOR_SLOT("statuslabel", statuslabel.text),
    DEZOR_SLOT("protocollabel", protocollabel.text),
    DEZOR_SLOT("vt1.Columns[0]", vt1Columns[0].text),
    DEZOR_SLOT("vt1.Columns[1]", vt1Columns[1].text),
    DEZOR_SLOT("vt1.Columns[2]", vt1Columns[2].text),
    DEZOR_SLOT("vt1.Columns[3]", vt1Columns[3].text),
    DEZOR_SLOT("N2", mm1.N2.text),
    DEZOR_SLOT("N11", mm1.N11.text),
    DEZOR_SLOT("N3", mm1.N3.text),
    DEZOR_SLOT("N4", mm1.N4.text),
    DEZOR_SLOT("H1", mm1.H1.text),
    DEZOR_SLOT("V1", mm1.V1.text),
    DEZOR_SLOT("A1", mm1.A1.text),
    DEZOR_SLOT("N12", mm1.N12.text),
    DEZOR_SLOT("N13", mm1.N13.text),
    DEZOR_SLOT("N1", mm1.N1.text),
    DEZOR_SLOT("O1", mm1.O1.text),
    DEZOR_SLOT("N14", mm1.N14.text),
    DEZOR_SLOT("N15", mm1.N15.text),
    DEZOR_SLOT("viewlog", mm1.viewlog.text),
    DEZOR_SLOT("fastestline", mm1.fastestline.text),
    DEZOR_SLOT("fastestline2", taskmenu1.fastestline2.text),
    DEZOR_SLOT("quality", mm1.quality.text),
    DEZOR_SLOT("quality2", taskmenu1.quality2.text),
    DEZOR_SLOT("N16", taskmenu1.N16.text),
    DEZOR_SLOT("N17", linemenu.N17.text),
    DEZOR_SLOT("N18", linemenu.N18.text),
    DEZOR_SLOT("N19", linemenu.N19.text),
    DEZOR_SLOT("N9", taskmenu1.N9.text),
    DEZOR_SLOT("N7", taskmenu1.N7.text),
    DEZOR_SLOT("N8", taskmenu1.N8.text),
    DEZOR_SLOT("btn_conn", btn_conn.text),
    DEZOR_SLOT("btn_disconn", btn_disconn.text),
    DEZOR_SLOT("linenamesearch", linenamesearch.text),
};

#undef DEZOR_SLOT

}  // namespace

std::span<const CaptionSlot<MainWindowState>> MainWindowCaptionSlots() { return kSlots; }

}  // namespace dezor
