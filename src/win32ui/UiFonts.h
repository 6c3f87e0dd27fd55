#pragma once
// The fonts of the client's windows: the system's message font at a window's
// DPI (the font Windows itself uses in dialogs and message boxes; it shows
// Chinese on Chinese and, through font linking, on other Windows), and its bold
// variant for the buttons the design draws bold.
#include <windows.h>

#include <span>

namespace dezor::win32ui {

// The message font of the system at `dpi` (SystemParametersInfoForDpi where
// Windows has it, else the system metrics scaled from the system DPI).
LOGFONTW MessageFontForDpi(UINT dpi);

// Owns the regular and the bold font created for one DPI.
class UiFonts {
 public:
  explicit UiFonts(UINT dpi);
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  HFONT Regular() const { return regular_; }
  HFONT Bold() const { return bold_; }

 private:
  HFONT regular_ = nullptr;
  HFONT bold_ = nullptr;
};

// Gives every direct child control of `dialog` the regular font, and the
// controls listed in `boldIds` the bold one.
void ApplyFonts(HWND dialog, const UiFonts& fonts, std::span<const int> boldIds);

}  // namespace dezor::win32ui
