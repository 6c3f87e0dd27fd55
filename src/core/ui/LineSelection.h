#pragma once
// Choosing a line in the main window: the area box `AreaTxt2`, the line box
// `IPAddrTxt`, the line tree `vt1`, the search box `linenametxt` and the label
// `linelabel`, all kept in MainWindowState and refilled from the session's line
// catalogue.
//
// Every listing empties the tree and refills it, so listings are refused while
// the batch latency test runs (its probes refer to the rows): an information box
// says so and nothing else changes, not even the area box the user just changed.
// A listing the user started reports a malformed catalogue entry in an error
// box; the start-up listing keeps quiet about it. Either way the rows made before
// that entry stay.
#include "core/base/Text.h"
#include "core/latency/BatchTestStatus.h"
#include "core/ports/ClipboardPort.h"
#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowState.h"

namespace dezor {

// `linelabel`'s text for a line: "当前节点：" / "Line:" and the line's name.
Text CurrentLineLabel(const Localizer& localizer, TextView line);

class LineSelection {
 public:
  // Both must outlive the selection.
  // Listings are refused while `batchTest` runs.
  LineSelection(MainWindowState& state, ClientContext& context, const BatchTestStatus& batchTest);

  enum class Listing {
    Refused,    // the batch test runs: nothing changed
    Malformed,  // stopped at a malformed entry; the rows before it stay
    Listed,
  };

  // The one listing: the rows of `area` whose names contain `search` (letter
  // case significant; every row when it is empty). With `refill` the line box
  // then gets all line names of the area, the first selected.
  Listing ListAreaLines(TextView area, TextView search, bool refill);

  // `AreaTxt2` changed: lists its area; a listing with entries clears the
  // search box.
  void AreaChanged();
  // `linenamesearch`, or Enter in `linenametxt`: the area lists rebuilt for the
  // area selected now, then its rows that match the search text; the first row
  // gets the focus and its name is selected in the line box.
  void Search();

  // Full rebuild of both boxes from the catalogue with the area and line saved
  // at the last exit (the first ones when nothing was saved). False when no
  // catalogue is loaded.
  bool RebuildAreaLists();
  // The fallback of the window's set-up: the first area, listed as by an area
  // change.
  void SelectFirstArea();
  // The start-up listing of the selected area; the line box keeps its items.
  void ListSelectedArea();

  // A click or double click on the tree: the focused row's line becomes the
  // selected line and `linelabel` names it.
  void RowChosen();
  // A click on the header of column `position` (0 to 3): sort column and
  // direction change and the rows are re-sorted.
  void HeaderClick(int position);
  // `N19`: the selected line's name on the clipboard.
  void CopyLineName(ClipboardPort& clipboard);
  // `N14`: a new catalogue from the control server, both boxes rebuilt in full
  // and the selected area listed again.
  void Refresh();

 private:
  enum class Errors { Report, Swallow };

  Listing List(TextView area, TextView search, bool refill, Errors errors);
  void RowsChanged() { ++state_.vt1Revision; }

  MainWindowState& state_;
  ClientContext& context_;
  const BatchTestStatus& batchTest_;
};

}  // namespace dezor
