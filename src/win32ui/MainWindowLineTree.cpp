#include "win32ui/MainWindowLineTree.h"

#include <commctrl.h>

namespace dezor::win32ui {

namespace {

constexpr int kRowHeight = 20;

std::vector<ReportColumn> ReportColumns(const std::vector<ListColumn>& columns) {
  std::vector<ReportColumn> report;
  for (const ListColumn& column : columns) report.push_back({column.text, column.width});
  return report;
}

}  // namespace

void MainWindowLineTree::Create(HWND list, const std::vector<ListColumn>& columns, int sortColumn,
                                UINT dpi) {
  columns_ = ReportColumns(columns);
  SetupReportList(list, columns_, kRowHeight, dpi);
  ShowSortGlyph(list, sortColumn);
}

void MainWindowLineTree::Render(HWND list, const std::vector<ListColumn>& columns, int sortColumn,
                                UINT dpi) {
  const std::vector<ReportColumn> wanted = ReportColumns(columns);
  if (wanted.size() != columns_.size()) {
    Create(list, columns, sortColumn, dpi);
    return;
  }
  bool captionsChanged = false;
  bool widthsChanged = false;
  for (std::size_t index = 0; index < wanted.size(); ++index) {
    if (wanted[index].caption != columns_[index].caption) {
      SetReportColumnCaption(list, static_cast<int>(index), wanted[index].caption);
      captionsChanged = true;
    }
    widthsChanged = widthsChanged || wanted[index].designWidth != columns_[index].designWidth;
  }
  columns_ = wanted;
  if (widthsChanged) ScaleReportList(list, columns_, kRowHeight, dpi);
  // Setting a column's caption can reset its header format, glyph included.
  if (captionsChanged || sortColumn != sortColumn_) ShowSortGlyph(list, sortColumn);
}

void MainWindowLineTree::OnDpiChanged(HWND list, UINT dpi) {
  ScaleReportList(list, columns_, kRowHeight, dpi);
}

// The tree sorts ascending until a header click turns the direction.
void MainWindowLineTree::ShowSortGlyph(HWND list, int sortColumn) {
  sortColumn_ = sortColumn;
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (!header) return;
  const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!SendMessageW(header, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) continue;
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (index == sortColumn) item.fmt |= HDF_SORTUP;
    SendMessageW(header, HDM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace dezor::win32ui
