#pragma once
// The captions the language change applies to the login window and the main window,
// in Simplified Chinese and English; Traditional Chinese is the Simplified column
// converted entry by entry.
//
// `control` names the control whose caption is set: "Caption" is the window's own
// caption, "vt1.Columns[i]" the header text of column i of the line tree, "routetype"
// the text of the route-type box, any other name the control or menu item of that name.
#include <span>
#include <string_view>

namespace dezor {

struct CaptionRow {
  std::u16string_view control;
  std::u16string_view simplified;
  std::u16string_view english;
};

inline constexpr std::u16string_view kWindowCaptionControl = u"Caption";

std::span<const CaptionRow> LoginWindowCaptionTable();
std::span<const CaptionRow> MainWindowCaptionTable();

}  // namespace dezor
