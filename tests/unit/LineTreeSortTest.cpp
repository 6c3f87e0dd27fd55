/*
 * Checks how a line tree orders its rows, from the number made of a delay text, through the
 * comparison of two rows, to the order the whole tree shows. Small helpers build rows and a
 * five-row sample tree, and the tests read the result back as names or ids. Rows stay where Append
 * put them until a sort runs, so the tests call Resort after SetSort or Append; HeaderClick
 * changes the sort state and re-sorts in one step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/lines/LineTree.h"
#include "core/lines/LineTreeSort.h"

namespace dezor {
namespace {

using ::testing::ElementsAreArray;

ps Row(Text name, Text delay, Text onlinerate = u"", Text l2tpstatus = u"") {
  ps row;
  row.name = std::move(name);
  row.delay = std::move(delay);
  row.onlinerate = std::move(onlinerate);
  row.l2tpstatus = std::move(l2tpstatus);
  return row;
}

std::vector<Text> NamesInDisplayOrder(const LineTree& tree) {
  std::vector<Text> names;
  for (const LineTree::Row& row : tree.Rows()) names.push_back(row.record.name);
  return names;
}

// Rows in the order a listing adds them. "lost" shows the failure label.
LineTree SampleTree() {
  // The append order matters for ties: beta and lost share a delay key, and beta and gamma share a
  // mode text, so their relative places in the results come from here.
  LineTree tree;
  tree.Append(Row(u"beta", u"NA", u"95", u"支持"));
  tree.Append(Row(u"Alpha", u"120", u"100", u"不支持"));
  tree.Append(Row(u"gamma", u"45", u"8", u"支持"));
  tree.Append(Row(u"lost", u"Unknown", u"50", u"-"));
  tree.Append(Row(u"delta", u"300", u"100%", u"yes"));
  return tree;
}

TEST(LineTreeSortTest, EachColumnSortsAscendingAndDescending) {
  struct Case {
    LineTreeColumn column;
    SortDirection direction;
    std::vector<Text> names;
  };
  // Only the delay column compares numbers. In ModeTwo "-" comes before "yes", and both come
  // before the Chinese texts, by code unit; beta and gamma are equal there and stay as appended.
  const Case cases[] = {
      // Names by code units: upper case before lower case.
      {LineTreeColumn::Name, SortDirection::Ascending, {u"Alpha", u"beta", u"delta", u"gamma", u"lost"}},
      {LineTreeColumn::Name, SortDirection::Descending, {u"lost", u"gamma", u"delta", u"beta", u"Alpha"}},
      // Delays as numbers; untested and failed rows sink (in their relative order).
      {LineTreeColumn::Delay, SortDirection::Ascending, {u"gamma", u"Alpha", u"delta", u"beta", u"lost"}},
      {LineTreeColumn::Delay, SortDirection::Descending, {u"lost", u"beta", u"delta", u"Alpha", u"gamma"}},
      // Online rates as text: "100" before "95" because the first character decides.
      {LineTreeColumn::OnlineRate, SortDirection::Ascending, {u"Alpha", u"delta", u"lost", u"gamma", u"beta"}},
      {LineTreeColumn::OnlineRate, SortDirection::Descending, {u"beta", u"gamma", u"lost", u"delta", u"Alpha"}},
      {LineTreeColumn::ModeTwo, SortDirection::Ascending, {u"lost", u"delta", u"Alpha", u"beta", u"gamma"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.column));
    SCOPED_TRACE(c.direction == SortDirection::Ascending ? "ascending" : "descending");
    // A fresh tree for each case, because equal rows keep the order they had before the sort.
    // After the descending name case lost would stand before beta, and the ascending delay case
    // would then fail.
    LineTree tree = SampleTree();
    tree.SetSort({c.column, c.direction});
    tree.Resort();
    EXPECT_THAT(NamesInDisplayOrder(tree), ElementsAreArray(c.names));
  }
}

TEST(LineTreeSortTest, ComparisonNeverReportsEquality) {
  const ps a = Row(u"same", u"NA", u"10", u"yes");
  // The delay texts differ on purpose, so in the delay column the tie comes from the numeric key
  // and not from equal text.
  const ps b = Row(u"same", u"禁ping", u"10", u"yes");
  for (const LineTreeColumn column : {LineTreeColumn::Name, LineTreeColumn::Delay,
                                      LineTreeColumn::OnlineRate, LineTreeColumn::ModeTwo}) {
    SCOPED_TRACE(static_cast<int>(column));
    // "NA" and a failure label both count as 37000000: equal, like the texts.
    EXPECT_EQ(CompareLineRows(a, b, {column, SortDirection::Ascending}), -1);
    EXPECT_EQ(CompareLineRows(a, b, {column, SortDirection::Descending}), 1);
  }
  // A measured delay of 37000000 ties with an untested row, so this is the equal case again and
  // not a smaller number winning.
  EXPECT_EQ(CompareLineRows(Row(u"", u"37000000"), Row(u"", u"NA"),
                            {LineTreeColumn::Delay, SortDirection::Ascending}),
            -1);
}

TEST(LineTreeSortTest, DelayTextsAsSortKeys) {
  struct Case {
    Text delay;
    std::int64_t key;
  };
  // A whole signed 32-bit number is its own key, with a plus sign allowed. The other texts get
  // 37000000: a leading space or a unit is enough, and 2147483648 is one above the range. A delay
  // of 2147483647 therefore sorts even after the untested rows.
  const Case cases[] = {
      {u"0", 0},          {u"90", 90},        {u"-5", -5},
      {u"+7", 7},         {u"NA", 37000000},  {u"禁ping", 37000000},
      {u"Unknown", 37000000}, {u"", 37000000}, {u" 90", 37000000},
      {u"12ms", 37000000}, {u"2147483647", 2147483647}, {u"2147483648", 37000000},
      {u"-2147483648", -2147483648LL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TextToUtf8(c.delay));
    EXPECT_EQ(DelaySortValue(c.delay), c.key);
  }
}

TEST(LineTreeSortTest, EqualRowsKeepTheirOrderAscending) {
  LineTree tree;
  for (const Text name : {u"first", u"second", u"third"}) tree.Append(Row(name, u"NA"));
  tree.Append(Row(u"fast", u"10"));
  // No SetSort is needed, since a new tree starts with the delay column ascending.
  tree.Resort();
  EXPECT_THAT(NamesInDisplayOrder(tree),
              ElementsAreArray(std::vector<Text>{u"fast", u"first", u"second", u"third"}));
}

TEST(LineTreeSortTest, HeaderClickFlipsTheDirectionWhateverColumnWasSorted) {
  LineTree tree = SampleTree();
  ASSERT_EQ(tree.Sort(), (LineTreeSortState{LineTreeColumn::Delay, SortDirection::Ascending}));
  // A newly clicked column does not start over at ascending: from the initial ascending state, the
  // four clicks give descending, ascending, descending, ascending.
  const std::vector<std::pair<LineTreeColumn, LineTreeSortState>> clicks = {
      {LineTreeColumn::OnlineRate, {LineTreeColumn::OnlineRate, SortDirection::Descending}},
      {LineTreeColumn::OnlineRate, {LineTreeColumn::OnlineRate, SortDirection::Ascending}},
      {LineTreeColumn::Name, {LineTreeColumn::Name, SortDirection::Descending}},
      {LineTreeColumn::Delay, {LineTreeColumn::Delay, SortDirection::Ascending}},
  };
  for (const auto& [column, expected] : clicks) {
    tree.HeaderClick(column);
    EXPECT_EQ(tree.Sort(), expected);
  }
  // The last click re-sorted at once.
  EXPECT_EQ(tree.At(0).record.name, u"gamma");
}

TEST(LineTreeSortTest, AddingRowsNeverSortsAndIdsFollowTheirRows) {
  LineTree tree;
  const LineNodeId slow = tree.Append(Row(u"slow", u"500"));
  const LineNodeId fast = tree.Append(Row(u"fast", u"5"));
  // The slower row stays first although the sort state is delay ascending.
  EXPECT_EQ(tree.At(0).id, slow);
  // Focus is tied to the id, so it must still be on this row after the sort moves it from position
  // 0 to 1.
  tree.SetFocused(slow);
  tree.Resort();
  EXPECT_EQ(tree.At(0).id, fast);
  EXPECT_EQ(tree.IndexOf(slow), 1u);
  EXPECT_EQ(tree.Next(fast), slow);
  EXPECT_EQ(tree.Next(slow), std::nullopt);
  EXPECT_TRUE(tree.IsFocused(slow));

  // A listing replaces the rows: old ids find nothing, new ones are fresh.
  tree.Clear();
  EXPECT_EQ(tree.Find(slow), nullptr);
  EXPECT_EQ(tree.Focused(), std::nullopt);
  const LineNodeId again = tree.Append(Row(u"slow", u"NA"));
  // Ids are not reused even when the tree has been emptied, so an id kept from the earlier listing
  // cannot reach a new row.
  EXPECT_NE(again, slow);
  EXPECT_NE(again, fast);
}

}  // namespace
}  // namespace dezor
