/*
 * Keeps the area box, the line box and the line tree in the main window's state in step with the
 * session's line catalogue. Listings go through List, which replaces the tree's rows for an area
 * and a search text and, if asked, refills the line box. While a batch test runs, List refuses
 * before it touches either. Refresh fetches a new catalogue, restores the area and line from the
 * saved settings and lists the area again.
 */
#include "core/ui/LineSelection.h"

#include <optional>
#include <vector>

#include "core/diagnostics/CatalogueSize.h"
#include "core/lines/LineCatalogue.h"
#include "core/lines/LineTreeColumns.h"
#include "core/protocol/AccountMessages.h"
#include "core/protocol/ListDownloads.h"
#include "core/ui/MessageBoxes.h"

namespace dezor {

namespace {

constexpr MessageTexts kCurrentLinePrefix{u"当前节点：", u"Line:"};
constexpr MessageTexts kCloseBatchTestFirst{u"请先关闭测速", u"please close bat speed"};

// The selection for a stored index: an index past the end falls back to the
// first item rather than to none.
std::optional<int> RestoredIndex(int stored, const std::vector<Text>& items) {
  // Negative indexes fall back as well: with three items, -1 and 5 both give 0, while 2 stays 2.
  if (items.empty()) return std::nullopt;
  return stored >= 0 && stored < static_cast<int>(items.size()) ? stored : 0;
}

void SelectFirstItem(ComboBox& box) {
  box.selected = box.items.empty() ? std::nullopt : std::optional<int>(0);
}

}  // namespace

Text CurrentLineLabel(const Localizer& localizer, TextView line) {
  return kCurrentLinePrefix.In(localizer) + Text(line);
}

LineSelection::LineSelection(MainWindowState& state, ClientContext& context,
                             const BatchTestStatus& batchTest)
    : state_(state), context_(context), batchTest_(batchTest) {}

LineSelection::Listing LineSelection::ListAreaLines(TextView area, TextView search, bool refill) {
  return List(area, search, refill, Errors::Report);
}

// Errors::Swallow silences only the box for a malformed flag; the refusal during a batch test is
// shown either way.
LineSelection::Listing LineSelection::List(TextView area, TextView search, bool refill,
                                           Errors errors) {
  if (batchTest_.Running()) {
    ShowInformationBox(context_, kCloseBatchTestFirst.In(context_.localizer));
    return Listing::Refused;
  }
  const IniDocument* catalogue = context_.session.LineCatalogue.get();
  // The qualifier is needed: inside the class the plain name finds the member function, which
  // takes other parameters.
  LineListing listing = dezor::ListAreaLines(catalogue, area, context_.localizer, search);
  LineTree& tree = state_.vt1;
  tree.Clear();
  tree.Append(std::move(listing.rows));
  RowsChanged();
  // Tested after the tree is filled, so the rows the listing did return stay in it. The line box
  // keeps its old items, because the refill below is not reached.
  if (listing.malformed) {
    if (errors == Errors::Report) {
      ShowErrorBox(context_, u"'" + listing.malformed->flag + u"' is not a valid integer value");
    }
    return Listing::Malformed;
  }
  if (refill) {
    // The names are taken without the search text, so the box can offer lines that the search left
    // out of the tree.
    state_.IPAddrTxt.items = LineNames(catalogue, area);
    SelectFirstItem(state_.IPAddrTxt);
  }
  return Listing::Listed;
}

void LineSelection::AreaChanged() {
  const Text area = state_.AreaTxt2.SelectedText();
  // A refused or malformed listing leaves the search text standing, and so does an area without
  // lines.
  if (List(area, {}, true, Errors::Report) != Listing::Listed) return;
  if (!LineNames(context_.session.LineCatalogue.get(), area).empty()) {
    state_.linenametxt.text.clear();
  }
}

void LineSelection::Search() {
  Session& session = context_.session;
  const IniDocument* catalogue = session.LineCatalogue.get();
  // Taken before the items are replaced and put back by position, not by name. Unlike
  // RestoredIndex, an index outside the new list gives no selection here.
  session.SavedAreaIndex = state_.AreaTxt2.SelectedIndex();

  ComboBox& areas = state_.AreaTxt2;
  areas.items = AreaNames(catalogue);
  areas.selected = session.SavedAreaIndex >= 0 &&
                           session.SavedAreaIndex < static_cast<int>(areas.items.size())
                       ? std::optional<int>(session.SavedAreaIndex)
                       : std::nullopt;
  state_.IPAddrTxt.items = LineNames(catalogue, areas.SelectedText());
  state_.IPAddrTxt.selected.reset();

  // The search box keeps its text.
  List(areas.SelectedText(), state_.linenametxt.text, true, Errors::Report);

  LineTree& tree = state_.vt1;
  const std::optional<LineNodeId> first = tree.First();
  if (!first) return;
  tree.SetFocused(first);
  // A successful List has put the line box on the area's first line; this moves it to the tree's
  // first row, which a search or sorting can make a different one. A name the box lacks leaves
  // nothing selected.
  state_.IPAddrTxt.selected = state_.IPAddrTxt.IndexOf(tree.Find(*first)->name);
  RowsChanged();
}

// Returns false only when there is no catalogue; a missing saved index still gives true.
bool LineSelection::RebuildAreaLists() {
  const IniDocument* catalogue = context_.session.LineCatalogue.get();
  ComboBox& areas = state_.AreaTxt2;
  ComboBox& lines = state_.IPAddrTxt;
  areas.items = AreaNames(catalogue);
  areas.selected.reset();
  if (catalogue == nullptr) {
    lines.items.clear();
    lines.selected.reset();
    return false;
  }
  // A read that stopped early keeps what was selected before it stopped.
  const AreaLineIndexesRead saved = context_.settings.LoadAreaLineIndexes();
  // Without an area index no area is selected, and the line box keeps its former items.
  if (!saved.areaIndex) return true;
  areas.selected = RestoredIndex(*saved.areaIndex, areas.items);
  // Must follow the area's selection, since SelectedText decides whose lines are loaded.
  lines.items = LineNames(catalogue, areas.SelectedText());
  lines.selected.reset();
  if (!saved.lineIndex) return true;
  lines.selected = RestoredIndex(*saved.lineIndex, lines.items);
  return true;
}

void LineSelection::SelectFirstArea() {
  SelectFirstItem(state_.AreaTxt2);
  AreaChanged();
}

void LineSelection::ListSelectedArea() {
  // Without a refill only the tree changes; the line box keeps its items and selection.
  List(state_.AreaTxt2.SelectedText(), {}, false, Errors::Swallow);
}

void LineSelection::RowChosen() {
  ComboBox& lines = state_.IPAddrTxt;
  const LineTree& tree = state_.vt1;
  const std::optional<LineNodeId> focused = tree.Focused();
  if (!focused) {
    // With no row focused, the first line is selected but the label keeps its text.
    SelectFirstItem(lines);
    return;
  }
  const ps* record = tree.Find(*focused);
  if (record == nullptr || record->name.empty()) return;
  lines.selected = lines.IndexOf(record->name);
  // Read after the selection is set; if the name is not in the box, the label shows the box's own
  // text instead.
  state_.linelabel.text = CurrentLineLabel(context_.localizer, lines.SelectedText());
}

void LineSelection::HeaderClick(int position) {
  const LineTreeColumnInfo* column = LineTreeColumnAt(position);
  // A position without a column changes nothing.
  if (column == nullptr) return;
  state_.vt1.HeaderClick(column->column);
  RowsChanged();
}

void LineSelection::CopyLineName(ClipboardPort& clipboard) {
  // A clipboard held by another program leaves it as it was.
  clipboard.SetText(state_.IPAddrTxt.SelectedText());
}

void LineSelection::Refresh() {
  const LineListRefreshResult result = RefreshLineList(context_.http, context_.session,
                                                       context_.loop, context_.localizer);
  context_.log.Write(result.replaced ? LogLevel::Info : LogLevel::Warning, "lists",
                     result.replaced
                         ? u"line list refreshed: " + CatalogueSize(context_.session.LineCatalogue)
                         : Text(u"line list refresh: no list received"));
  // Without a new list, the boxes and the tree stay as they were.
  if (!result.replaced) {
    ShowInformationBox(context_, result.message);
    return;
  }
  // AreaChanged reads the area restored here, so the order matters. When its listing succeeds, the
  // refill puts the line box on the first line in place of the restored one.
  RebuildAreaLists();
  AreaChanged();
}

}  // namespace dezor
