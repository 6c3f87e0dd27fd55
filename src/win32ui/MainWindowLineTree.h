#pragma once
// The look of the line tree `vt1` (a report list): its columns with the
// model's captions and widths at the window's DPI, full-row selection, grid
// lines, and the sort glyph in the header of the sort column.
#include <windows.h>

#include <vector>

#include "core/ui/ControlState.h"
#include "win32ui/ReportList.h"

namespace dezor::win32ui {

class MainWindowLineTree {
 public:
  // Sets the list up with `columns`.
  void Create(HWND list, const std::vector<ListColumn>& columns, int sortColumn, UINT dpi);
  void Render(HWND list, const std::vector<ListColumn>& columns, int sortColumn, UINT dpi);
  void OnDpiChanged(HWND list, UINT dpi);

 private:
  void ShowSortGlyph(HWND list, int sortColumn);

  std::vector<ReportColumn> columns_;
  int sortColumn_ = -1;
};

}  // namespace dezor::win32ui
