#pragma once
// The rows of the line tree in display order, each with its `ps` record and an id
// that stays with the row through every re-sort; the focused row; the header's sort
// state. Ids are never reused, so a reference to a row that a listing removed finds
// nothing instead of another row. Since rows only ever leave all together (Clear),
// the ids in the tree are the ones handed out since the last Clear, one after
// another, and a row's display position is found by its id's place among them.
//
// Adding rows never sorts; the tree is re-sorted only when asked (a header click, or
// the batch test's re-sorts).
#include <cstddef>
#include <optional>
#include <vector>

#include "core/lines/LineRecord.h"
#include "core/lines/LineTreeSort.h"
#include "core/session/Session.h"

namespace dezor {

class LineTree {
 public:
  struct Row {
    LineNodeId id = 0;
    ps record;
  };

  // Removes every row (a listing starts with this); the focus goes with them.
  void Clear();
  // Adds a row at the end of the display order.
  LineNodeId Append(ps record);
  // Adds rows at the end of the display order, in their order (a listing's rows).
  void Append(std::vector<ps> records);

  std::size_t Size() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  // The row at a display position; the position must be below Size().
  const Row& At(std::size_t displayIndex) const { return rows_[displayIndex]; }
  const std::vector<Row>& Rows() const { return rows_; }

  std::optional<std::size_t> IndexOf(LineNodeId id) const;
  const ps* Find(LineNodeId id) const;
  ps* Find(LineNodeId id);
  std::optional<LineNodeId> First() const;
  // The row after `id` in display order; nothing after the last row or for an id
  // that is not in the tree.
  std::optional<LineNodeId> Next(LineNodeId id) const;

  std::optional<LineNodeId> Focused() const { return focused_; }
  // Focuses a row of the tree; an id that is not in the tree clears the focus.
  void SetFocused(std::optional<LineNodeId> id);
  bool IsFocused(LineNodeId id) const { return focused_ == id; }

  const LineTreeSortState& Sort() const { return sort_; }
  // Changes the sort state without re-sorting.
  void SetSort(LineTreeSortState sort) { sort_ = sort; }
  // Re-sorts by the current sort column and direction.
  void Resort();
  // A header click: that column, the other direction, re-sorted at once.
  void HeaderClick(LineTreeColumn column);

 private:
  void Reindex();

  std::vector<Row> rows_;
  // The display position of each row by its id less firstId_.
  std::vector<std::size_t> indexOf_;
  std::optional<LineNodeId> focused_;
  LineTreeSortState sort_;
  LineNodeId firstId_ = 1;  // the first id handed out since the last Clear
  LineNodeId nextId_ = 1;
};

}  // namespace dezor
