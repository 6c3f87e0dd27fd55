/*
 * Fills a tab control with captions and gives its tabs one size, kept in design pixels and scaled
 * anew for each DPI.
 */
#include "win32ui/FixedTabs.h"

#include <commctrl.h>

#include "win32ui/DpiScale.h"

namespace dezor::win32ui {

void SetupFixedTabs(HWND tabs, std::span<const Text> captions, SIZE designTabSize, UINT dpi) {
  SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
  for (size_t index = 0; index < captions.size(); ++index) {
    // The item structure wants a writable pointer, so a copy of the caption is passed.
    Text caption = captions[index];
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(caption.data());
    SendMessageW(tabs, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
  }
  ScaleFixedTabs(tabs, designTabSize, dpi);
}

void ScaleFixedTabs(HWND tabs, SIZE designTabSize, UINT dpi) {
  // Width goes in the low word and height in the high word: 150 by 30 at 144 DPI is sent as 225 by
  // 45.
  SendMessageW(tabs, TCM_SETITEMSIZE, 0,
               MAKELPARAM(ScaleForDpi(designTabSize.cx, dpi), ScaleForDpi(designTabSize.cy, dpi)));
}

void SetTabCaption(HWND tabs, int index, const Text& caption) {
  Text copy = caption;
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = reinterpret_cast<wchar_t*>(copy.data());
  SendMessageW(tabs, TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

}  // namespace dezor::win32ui
