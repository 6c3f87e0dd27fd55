#include "core/lines/LineTree.h"

#include <utility>

namespace dezor {

void LineTree::Clear() {
  rows_.clear();
  indexOf_.clear();
  focused_.reset();
}

LineNodeId LineTree::Append(ps record) {
  const LineNodeId id = nextId_++;
  indexOf_.emplace(id, rows_.size());
  rows_.push_back(Row{id, std::move(record)});
  return id;
}

std::optional<std::size_t> LineTree::IndexOf(LineNodeId id) const {
  const auto found = indexOf_.find(id);
  if (found == indexOf_.end()) return std::nullopt;
  return found->second;
}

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
  focused_ = id && indexOf_.contains(*id) ? id : std::nullopt;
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
  indexOf_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) indexOf_.emplace(rows_[i].id, i);
}

}  // namespace dezor
