/*
 * Keeps the rows in display order beside a table that turns an id into a position. Appending
 * extends both, while sorting moves only the rows and must be followed by a rebuild of the table.
 * The focus is held as an id, so it follows its row through a sort.
 */
#include "core/lines/LineTree.h"

#include <utility>

namespace dezor {

void LineTree::Clear() {
  rows_.clear();
  indexOf_.clear();
  focused_.reset();
  // After ids 1 to 3 the next listing starts at 4, so the old id 2 wraps to a huge offset and
  // finds nothing.
  firstId_ = nextId_;
}

LineNodeId LineTree::Append(ps record) {
  const LineNodeId id = nextId_++;
  indexOf_.push_back(rows_.size());
  rows_.push_back(Row{id, std::move(record)});
  return id;
}

void LineTree::Append(std::vector<ps> records) {
  rows_.reserve(rows_.size() + records.size());
  indexOf_.reserve(indexOf_.size() + records.size());
  for (ps& record : records) Append(std::move(record));
}

std::optional<std::size_t> LineTree::IndexOf(LineNodeId id) const {
  // Unsigned: an id from before the last Clear is far past the end too.
  const LineNodeId offset = id - firstId_;
  if (offset >= indexOf_.size()) return std::nullopt;
  return indexOf_[offset];
}

// The pointer leads into `rows_`: an append, a sort or a clear can make it stale or leave it at
// another row.
const ps* LineTree::Find(LineNodeId id) const {
  const std::optional<std::size_t> index = IndexOf(id);
  return index ? &rows_[*index].record : nullptr;
}

ps* LineTree::Find(LineNodeId id) {
  const std::optional<std::size_t> index = IndexOf(id);
  return index ? &rows_[*index].record : nullptr;
}

std::optional<LineNodeId> LineTree::First() const {
  if (rows_.empty()) return std::nullopt;
  return rows_.front().id;
}

std::optional<LineNodeId> LineTree::Next(LineNodeId id) const {
  const std::optional<std::size_t> index = IndexOf(id);
  if (!index || *index + 1 >= rows_.size()) return std::nullopt;
  return rows_[*index + 1].id;
}

void LineTree::SetFocused(std::optional<LineNodeId> id) {
  focused_ = id && IndexOf(*id) ? id : std::nullopt;
}

void LineTree::Resort() {
  SortLineRows(rows_, sort_, [](const Row& row) -> const ps& { return row.record; });
  Reindex();
}

void LineTree::HeaderClick(LineTreeColumn column) {
  sort_.HeaderClick(column);
  Resort();
}

void LineTree::Reindex() {
  for (std::size_t i = 0; i < rows_.size(); ++i) indexOf_[rows_[i].id - firstId_] = i;
}

}  // namespace dezor
