// The line tree's sort on trees large enough for long chains of moves and many
// equal keys: its order is a stable sort's, ascending, and the exact reverse of
// it, descending (equal rows: the first goes after), from whatever order the rows
// were in; and every id still finds its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "core/lines/LineTree.h"
#include "core/lines/LineTreeSort.h"

namespace dezor {
namespace {

Text Pick(const std::vector<Text>& choices, std::uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return choices[(seed >> 16) % choices.size()];
}

// Rows with few distinct values per column, so that most keys are shared.
std::vector<ps> ManyRows(std::size_t count) {
  const std::vector<Text> names = {u"电信01", u"Alpha", u"alpha", u"beta", u"线路"};
  const std::vector<Text> delays = {u"5", u"40", u"-3", u"+7", u"NA", u"禁ping", u"2147483648", u"40"};
  const std::vector<Text> rates = {u"100%", u"95", u"8", u""};
  const std::vector<Text> modes = {u"支持", u"不支持", u"yes", u"-"};
  std::uint32_t seed = 2024;
  std::vector<ps> rows(count);
  for (ps& row : rows) {
    row.name = Pick(names, seed);
    row.delay = Pick(delays, seed);
    row.onlinerate = Pick(rates, seed);
    row.l2tpstatus = Pick(modes, seed);
  }
  return rows;
}

// The ids in the display order a stable sort gives the tree's present rows.
std::vector<LineNodeId> StableSortedIds(const LineTree& tree, const LineTreeSortState& sort) {
  std::vector<std::size_t> positions(tree.Size());
  std::iota(positions.begin(), positions.end(), std::size_t{0});
  const auto less = [&](std::size_t a, std::size_t b) {
    const ps& x = tree.At(a).record;
    const ps& y = tree.At(b).record;
    if (sort.column == LineTreeColumn::Delay) return DelaySortValue(x.delay) < DelaySortValue(y.delay);
    return LineTreeCellText(x, sort.column) < LineTreeCellText(y, sort.column);
  };
  std::stable_sort(positions.begin(), positions.end(), less);
  if (sort.direction == SortDirection::Descending) std::reverse(positions.begin(), positions.end());
  std::vector<LineNodeId> ids;
  for (const std::size_t position : positions) ids.push_back(tree.At(position).id);
  return ids;
}

std::vector<LineNodeId> DisplayedIds(const LineTree& tree) {
  std::vector<LineNodeId> ids;
  for (const LineTree::Row& row : tree.Rows()) ids.push_back(row.id);
  return ids;
}

TEST(LineTreeSortOrderTest, ResortsGiveAStableSortsOrderAndIdsFollowTheirRows) {
  LineTree tree;
  tree.Append(ManyRows(777));
  // Each sort starts from the order the one before left.
  const LineTreeSortState sorts[] = {
      {LineTreeColumn::Name, SortDirection::Ascending},
      {LineTreeColumn::Delay, SortDirection::Descending},
      {LineTreeColumn::OnlineRate, SortDirection::Ascending},
      {LineTreeColumn::Delay, SortDirection::Ascending},
      {LineTreeColumn::ModeTwo, SortDirection::Descending},
      {LineTreeColumn::Name, SortDirection::Descending},
      {LineTreeColumn::OnlineRate, SortDirection::Descending},
      {LineTreeColumn::ModeTwo, SortDirection::Ascending},
  };
  for (const LineTreeSortState& sort : sorts) {
    SCOPED_TRACE(static_cast<int>(sort.column));
    SCOPED_TRACE(sort.direction == SortDirection::Ascending ? "ascending" : "descending");
    const std::vector<LineNodeId> expected = StableSortedIds(tree, sort);
    std::vector<ps> recordsById(tree.Size());
    for (const LineTree::Row& row : tree.Rows()) recordsById[row.id - 1] = row.record;

    tree.SetSort(sort);
    tree.Resort();
    ASSERT_EQ(DisplayedIds(tree), expected);
    for (std::size_t i = 0; i < tree.Size(); ++i) {
      const LineTree::Row& row = tree.At(i);
      EXPECT_EQ(tree.IndexOf(row.id), i);
      ASSERT_EQ(tree.Find(row.id), &row.record);
      const ps& before = recordsById[row.id - 1];
      EXPECT_EQ(row.record.name, before.name);
      EXPECT_EQ(row.record.delay, before.delay);
      EXPECT_EQ(row.record.onlinerate, before.onlinerate);
      EXPECT_EQ(row.record.l2tpstatus, before.l2tpstatus);
    }
  }
}

TEST(LineTreeSortOrderTest, AListingsRowsGetNewIdsAndTheOldOnesFindNothing) {
  LineTree tree;
  tree.Append(ManyRows(50));
  tree.HeaderClick(LineTreeColumn::Name);
  const std::vector<LineNodeId> old = DisplayedIds(tree);

  tree.Clear();
  tree.Append(ManyRows(30));
  tree.HeaderClick(LineTreeColumn::Delay);
  for (const LineNodeId id : old) {
    EXPECT_EQ(tree.Find(id), nullptr);
    EXPECT_EQ(tree.IndexOf(id), std::nullopt);
  }
  for (std::size_t i = 0; i < tree.Size(); ++i) {
    const LineNodeId id = tree.At(i).id;
    EXPECT_EQ(std::count(old.begin(), old.end(), id), 0);
    EXPECT_EQ(tree.IndexOf(id), i);
  }
  // An id not handed out yet finds nothing either.
  EXPECT_EQ(tree.Find(tree.Append(ps{}) + 1), nullptr);
}

}  // namespace
}  // namespace dezor
