#pragma once
// Set-up of a report-style list view such as the line tree: full-row
// selection, grid lines, draggable columns, double-buffered drawing, a fixed
// row height and columns at design widths scaled to the DPI.
#include <windows.h>

#include <span>

#include "core/base/Text.h"

namespace dezor::win32ui {

struct ReportColumn {
  Text caption;
  int designWidth = 0;  // pixels at 96 DPI
};

// Replaces the list's columns and sets its extended styles and row height.
void SetupReportList(HWND list, std::span<const ReportColumn> columns, int designRowHeight, UINT dpi);

// Re-scales column widths and row height after a DPI change.
void ScaleReportList(HWND list, std::span<const ReportColumn> columns, int designRowHeight, UINT dpi);

// Changes the caption of one column (language change).
void SetReportColumnCaption(HWND list, int column, const Text& caption);

}  // namespace dezor::win32ui
