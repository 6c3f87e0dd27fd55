/*
 * Prepares a report-style list view and keeps it in proportion to the DPI. Setup replaces the
 * columns and sets styles and row height; later DPI changes only resize, addressing columns by
 * index, so they need the same column order as setup.
 */
#include "win32ui/ReportList.h"

#include <commctrl.h>

#include "win32ui/DpiScale.h"
#include "win32ui/WideText.h"

namespace dezor::win32ui {

namespace {

// A list view's rows are as high as its small images: an image list of
// one-pixel-wide images of the wanted height sets the row height. The list
// destroys it with itself or when it is replaced.
void SetRowHeight(HWND list, int height) {
  const HIMAGELIST rows = ImageList_Create(1, height, ILC_COLOR32, 0, 0);
  const auto previous = reinterpret_cast<HIMAGELIST>(
      SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(rows)));
  // The list hands back the image list it replaces; destroying it here keeps repeated DPI changes
  // from leaking one each time.
  if (previous && previous != rows) ImageList_Destroy(previous);
}

}  // namespace

void SetupReportList(HWND list, std::span<const ReportColumn> columns, int designRowHeight, UINT dpi) {
  constexpr DWORD extended =
      LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_DOUBLEBUFFER;
  // The first argument is a mask: other extended styles stay as they are.
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);

  // Deleting column 0 shifts the rest down, so this repeats until the message fails on an empty
  // list.
  while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (size_t index = 0; index < columns.size(); ++index) {
    // pszText is a non-const pointer, hence the local copy.
    Text caption = columns[index].caption;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = reinterpret_cast<wchar_t*>(caption.data());
    column.cx = ScaleForDpi(columns[index].designWidth, dpi);
    column.iSubItem = static_cast<int>(index);
    SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
  }
  SetRowHeight(list, ScaleForDpi(designRowHeight, dpi));
}

void ScaleReportList(HWND list, std::span<const ReportColumn> columns, int designRowHeight, UINT dpi) {
  for (size_t index = 0; index < columns.size(); ++index) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, index, ScaleForDpi(columns[index].designWidth, dpi));
  }
  SetRowHeight(list, ScaleForDpi(designRowHeight, dpi));
}

void SetReportColumnCaption(HWND list, int column, const Text& caption) {
  Text copy = caption;
  LVCOLUMNW info{};
  // With only LVCF_TEXT set, the column keeps its width and position.
  info.mask = LVCF_TEXT;
  info.pszText = reinterpret_cast<wchar_t*>(copy.data());
  SendMessageW(list, LVM_SETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
}

}  // namespace dezor::win32ui
