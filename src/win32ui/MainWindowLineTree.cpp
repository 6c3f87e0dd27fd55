/*
 * Drives an owner-data list view from a LineTree: the list keeps no texts or colours, but asks for
 * them through FillCellText and CustomDraw while it paints. Create sets up the columns, the bold
 * font and the sort glyph. Render then compares the wanted columns, sort state and revision with
 * those last applied, which the members remember, and sends the list only the differences. Rows
 * are brought up to date by SyncRows alone, which runs when the revision differs.
 */
#include "win32ui/MainWindowLineTree.h"

#include <algorithm>

#include "core/lines/LineTreeColours.h"
#include "core/lines/LineTreeColumns.h"

namespace dezor::win32ui {

namespace {

constexpr int kRowHeight = 20;

std::vector<ReportColumn> ReportColumns(const std::vector<ListColumn>& columns) {
  std::vector<ReportColumn> report;
  for (const ListColumn& column : columns) report.push_back({column.text, column.width});
  return report;
}

// RgbValue has red in the high byte, COLORREF in the low one: 0xFF8000 becomes RGB(255, 128, 0),
// which is 0x000080FF.
COLORREF ColourRef(RgbValue rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The rectangle of one cell; column 0's bounds would be the whole row.
RECT CellRect(HWND list, int row, int column) {
  RECT cell{};
  // LVM_GETSUBITEMRECT reads its arguments from the rectangle it fills: the column from top, the
  // wanted part from left.
  cell.top = column;
  cell.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  return cell;
}

}  // namespace

// The list is never given the bold font, only its paint DC is, so this object alone owns it.
MainWindowLineTree::~MainWindowLineTree() {
  if (boldFont_) DeleteObject(boldFont_);
}

void MainWindowLineTree::Create(HWND list, const std::vector<ListColumn>& columns,
                                const LineTree& tree, UINT dpi) {
  columns_ = ReportColumns(columns);
  SetupReportList(list, columns_, kRowHeight, dpi);
  MakeBoldFont(list);
  ShowSortGlyph(list, tree.Sort());
}

// Columns are compared by index, so a different number of them needs the full setup again. That
// also covers a first call without Create, when columns_ is still empty.
void MainWindowLineTree::Render(HWND list, const std::vector<ListColumn>& columns,
                                const LineTree& tree, std::uint32_t revision, UINT dpi) {
  const std::vector<ReportColumn> wanted = ReportColumns(columns);
  if (wanted.size() != columns_.size()) {
    Create(list, columns, tree, dpi);
  } else {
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
    if (captionsChanged || sort_ != tree.Sort()) ShowSortGlyph(list, tree.Sort());
  }
  // revision_ starts empty, so the first Render syncs the rows even for revision 0. A tree changed
  // under an unchanged revision is not picked up here.
  if (revision_ != revision) {
    revision_ = revision;
    SyncRows(list, tree);
  }
}

void MainWindowLineTree::OnDpiChanged(HWND list, UINT dpi) {
  ScaleReportList(list, columns_, kRowHeight, dpi);
  // The bold font is a copy of the list's font, so it is derived again after rescaling.
  MakeBoldFont(list);
}

// The row count, the focused row and the rows in view, repainted now.
void MainWindowLineTree::SyncRows(HWND list, const LineTree& tree) {
  if (rowCount_ != tree.Size()) {
    rowCount_ = tree.Size();
    // LVSICF_NOSCROLL keeps the scroll position when the number of rows changes.
    SendMessageW(list, LVM_SETITEMCOUNT, rowCount_, LVSICF_NOSCROLL);
  }
  const std::optional<std::size_t> wanted =
      tree.Focused() ? tree.IndexOf(*tree.Focused()) : std::nullopt;
  if (FocusedRow(list) != wanted) {
    LVITEMW clear{};
    clear.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    // Item -1 addresses all rows: a zero state under this mask clears focus and selection
    // everywhere before one row gets them back.
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    if (wanted) {
      LVITEMW focus{};
      focus.state = focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
      SendMessageW(list, LVM_SETITEMSTATE, *wanted, reinterpret_cast<LPARAM>(&focus));
    }
  }
  // With no rows, rowCount_ - 1 below would wrap around, so the whole area is erased instead.
  if (rowCount_ == 0) {
    InvalidateRect(list, nullptr, TRUE);
  } else {
    const auto top = static_cast<std::size_t>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    const auto perPage = static_cast<std::size_t>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // The page count covers only fully visible rows, so the range reaches past it for a row cut
    // off at the bottom. With top 10, 20 per page and 25 rows, min(31, 24) gives 24.
    const std::size_t last = std::min(top + perPage + 1, rowCount_ - 1);
    if (top <= last) SendMessageW(list, LVM_REDRAWITEMS, top, last);
  }
  // The calls above only mark areas as invalid. This paints them before returning, so the tree
  // must already be in its new state when the list asks for texts and colours.
  UpdateWindow(list);
}

void MainWindowLineTree::FillCellText(NMLVDISPINFOW& info, const LineTree& tree) {
  LVITEMW& item = info.item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  // Emptied first, so an unknown column or a row the tree no longer has shows blank.
  item.pszText[0] = L'\0';
  const LineTreeColumnInfo* column = LineTreeColumnAt(item.iSubItem);
  if (column == nullptr || item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= tree.Size()) {
    return;
  }
  cellText_ = LineTreeCellText(tree.At(static_cast<std::size_t>(item.iItem)).record, column->column);
  // cchTextMax includes the terminator: with 260, a text of 300 characters is cut to 259 and the
  // zero goes to index 259.
  const std::size_t count = std::min(cellText_.size(), static_cast<std::size_t>(item.cchTextMax - 1));
  std::copy_n(cellText_.data(), count, reinterpret_cast<char16_t*>(item.pszText));
  item.pszText[count] = L'\0';
}

// Each stage's answer asks for the next finer one: the list, then its rows, then their cells.
// Without these answers no cell would arrive here to be coloured.
LRESULT MainWindowLineTree::CustomDraw(NMLVCUSTOMDRAW& draw, const LineTree& tree) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      // The window paints the focus and selection itself.
      draw.nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      break;
    default:
      return CDRF_DODEFAULT;
  }
  const std::size_t index = draw.nmcd.dwItemSpec;
  if (index >= tree.Size()) return CDRF_DODEFAULT;
  const LineTree::Row& row = tree.At(index);
  const RowPaint paint = PaintForRow(row.record, tree.IsFocused(row.id));
  const HWND list = draw.nmcd.hdr.hwndFrom;
  if (paint.fill) {
    RECT band = CellRect(list, static_cast<int>(index), draw.iSubItem);
    band.left -= kRowBandOverhang;
    band.right += kRowBandOverhang;
    // This stage comes before the cell's text is drawn, so the text lands on top of the band.
    const HBRUSH brush = CreateSolidBrush(ColourRef(*paint.fill));
    FillRect(draw.nmcd.hdc, &band, brush);
    DeleteObject(brush);
    draw.clrTextBk = ColourRef(*paint.fill);
  } else {
    draw.clrTextBk = GetSysColor(COLOR_WINDOW);
  }
  draw.clrText = paint.textColour ? ColourRef(*paint.textColour) : GetSysColor(COLOR_WINDOWTEXT);
  const auto normalFont = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  // The normal font is selected explicitly too, so the bold one does not stay in the DC for the
  // cells after the focused row.
  const HFONT font = paint.boldText && boldFont_ ? boldFont_ : normalFont;
  if (font) SelectObject(draw.nmcd.hdc, font);
  return CDRF_NEWFONT;
}

std::optional<std::size_t> MainWindowLineTree::FocusedRow(HWND list) {
  const auto index = static_cast<int>(
      SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

void MainWindowLineTree::MakeBoldFont(HWND list) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  LOGFONTW description{};
  if (!font || !GetObjectW(font, sizeof(description), &description)) return;
  description.lfWeight = FW_BOLD;
  const HFONT bold = CreateFontIndirectW(&description);
  // The old font is deleted only once its replacement exists; a failure keeps the old one usable.
  if (!bold) return;
  if (boldFont_) DeleteObject(boldFont_);
  boldFont_ = bold;
}

void MainWindowLineTree::ShowSortGlyph(HWND list, const LineTreeSortState& sort) {
  sort_ = sort;
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  if (!header) return;
  // The sort column's value is used as the header index, so the two orders must agree.
  const int sortColumn = static_cast<int>(sort.column);
  const int glyph = sort.direction == SortDirection::Ascending ? HDF_SORTUP : HDF_SORTDOWN;
  const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!SendMessageW(header, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) continue;
    // The format is read first and only the arrow bits change, which keeps the column's alignment.
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (index == sortColumn) item.fmt |= glyph;
    SendMessageW(header, HDM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
  }
}

}  // namespace dezor::win32ui
