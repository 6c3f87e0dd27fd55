#pragma once
// The four columns of the line tree, in position order: what each shows and how
// wide it starts. Header captions per language come from the main window's caption
// table ("vt1.Columns[i]").
#include <array>
#include <cstddef>

#include "core/base/Text.h"
#include "core/lines/LineRecord.h"

namespace dezor {

enum class LineTreeColumn : int {
  Name = 0,        // `name`, sorted as text
  Delay = 1,       // `delay`, sorted as an integer (non-numbers sink)
  OnlineRate = 2,  // `onlinerate`, sorted as text
  ModeTwo = 3,     // `l2tpstatus`, sorted as text
};

inline constexpr std::size_t kLineTreeColumnCount = 4;

struct LineTreeColumnInfo {
  LineTreeColumn column;
  TextView designCaption;  // the Simplified Chinese caption of the form
  int width;               // pixels
};

inline constexpr std::array<LineTreeColumnInfo, kLineTreeColumnCount> kLineTreeColumns{{
    {LineTreeColumn::Name, u"线路名称", 170},
    {LineTreeColumn::Delay, u"延时(ms)", 80},
    {LineTreeColumn::OnlineRate, u"在线率", 70},
    {LineTreeColumn::ModeTwo, u"模式二", 60},
}};

// The column at a header position; nothing for a position outside 0..3.
inline constexpr const LineTreeColumnInfo* LineTreeColumnAt(int position) {
  if (position < 0 || position >= static_cast<int>(kLineTreeColumnCount)) return nullptr;
  return &kLineTreeColumns[static_cast<std::size_t>(position)];
}

// The text a cell shows: the record field of its column.
inline const Text& LineTreeCellText(const ps& row, LineTreeColumn column) {
  switch (column) {
    case LineTreeColumn::Name:
      return row.name;
    case LineTreeColumn::Delay:
      return row.delay;
    case LineTreeColumn::OnlineRate:
      return row.onlinerate;
    case LineTreeColumn::ModeTwo:
      break;
  }
  return row.l2tpstatus;
}

}  // namespace dezor
