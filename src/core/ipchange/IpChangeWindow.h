#pragma once
// The main window as the IP change sees it: the line tree it walks, the line
// box it selects in, and what it shows. The main window's model implements it.
#include <optional>

#include "core/base/Text.h"
#include "core/lines/LineTree.h"

namespace dezor {

class IpChangeWindow {
 public:
  virtual ~IpChangeWindow() = default;

  // The line tree `vt1` in its current order (after a search, only the rows
  // that matched).
  virtual const LineTree& Lines() const = 0;
  // Gives the tree the input focus.
  virtual void FocusLineTree() = 0;
  // Makes `row` the tree's focused row.
  virtual void FocusLine(LineNodeId row) = 0;
  // Selects the line box's item equal to `name`; none when no item is.
  virtual void SelectLine(TextView name) = 0;

  // The status line in red with `text`.
  virtual void ShowChangeStatus(TextView text) = 0;
  // A warning box with the application's title; events are processed until
  // it closes.
  virtual void ShowWarning(TextView text) = 0;
};

}  // namespace dezor
