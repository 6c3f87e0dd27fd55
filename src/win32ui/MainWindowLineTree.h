#pragma once
// The line tree `vt1`: an owner-data report list whose rows are the model's
// LineTree. Columns with the model's captions and widths at the window's DPI,
// full-row selection, grid lines, draggable columns, the sort glyph of the
// header's sort state, cell texts on demand and the row colours painted by the
// window: every cell filled with its row's colour, widened by a few pixels to
// both sides so the row reads as one band, the focused row's text bold.
//
// The list is told the number of rows and repaints the rows it shows whenever
// the model's revision of the tree changes, at once, so a measured latency
// appears without waiting for the next paint.
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/lines/LineTree.h"
#include "core/ui/ControlState.h"
#include "win32ui/ReportList.h"

namespace dezor::win32ui {

class MainWindowLineTree {
 public:
  MainWindowLineTree() = default;
  ~MainWindowLineTree();
  MainWindowLineTree(const MainWindowLineTree&) = delete;
  MainWindowLineTree& operator=(const MainWindowLineTree&) = delete;

  // Sets the list up with `columns`.
  void Create(HWND list, const std::vector<ListColumn>& columns, const LineTree& tree, UINT dpi);
  void Render(HWND list, const std::vector<ListColumn>& columns, const LineTree& tree,
              std::uint32_t revision, UINT dpi);
  void OnDpiChanged(HWND list, UINT dpi);

  // LVN_GETDISPINFO: the text of a cell.
  void FillCellText(NMLVDISPINFOW& info, const LineTree& tree);
  // NM_CUSTOMDRAW: the row colours; returns the draw stage's answer.
  LRESULT CustomDraw(NMLVCUSTOMDRAW& draw, const LineTree& tree);

  // The display position of the list's focused row.
  static std::optional<std::size_t> FocusedRow(HWND list);

 private:
  void ShowSortGlyph(HWND list, const LineTreeSortState& sort);
  void SyncRows(HWND list, const LineTree& tree);
  void MakeBoldFont(HWND list);

  std::vector<ReportColumn> columns_;
  std::optional<LineTreeSortState> sort_;
  std::size_t rowCount_ = 0;
  std::optional<std::uint32_t> revision_;
  Text cellText_;  // what the last LVN_GETDISPINFO pointed at
  HFONT boldFont_ = nullptr;
};

}  // namespace dezor::win32ui
