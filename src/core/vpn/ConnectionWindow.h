#pragma once
// The main window as the connection sees it: what the user chose, and what
// the connection shows while it prepares, dials, runs and ends. The main
// window's model implements it; the connection names none of its controls.
#include <optional>

#include "core/base/Text.h"
#include "core/netconfig/NetworkChanges.h"
#include "core/session/Session.h"
#include "core/vpn/ConnectionPhaseTable.h"

namespace dezor {

class ConnectionWindow {
 public:
  virtual ~ConnectionWindow() = default;

  // --- What the user chose ---
  // The line tree's focused row.
  virtual std::optional<LineNodeId> FocusedLine() const = 0;
  // The tree's row of the line named `name` (in the area listed), if shown.
  virtual std::optional<LineNodeId> RowOfLine(TextView name) const = 0;
  // The texts of the line box and the area box.
  virtual Text ChosenLine() const = 0;
  virtual Text ChosenArea() const = 0;
  // Mode two (L2TP) is chosen rather than mode one (PPTP).
  virtual bool ModeTwoChosen() const = 0;
  // Game-only routing and the chosen route type's name.
  virtual RoutingChoice Routing() const = 0;
  // The window's caption, which the tray's hint and balloon repeat.
  virtual Text Caption() const = 0;

  // --- Requests ---
  virtual void FocusLineBox() = 0;
  virtual void MinimizeToTray() = 0;
  // A box with the text and an OK button; events are processed until it closes.
  virtual void ShowMessage(TextView text) = 0;

  // --- What it shows ---
  // The status line, and its colour: red until the window resets it.
  virtual void SetStatus(TextView text) = 0;
  virtual void MarkStatusRed() = 0;
  // The status bar's connection panel.
  virtual void SetConnectionPanel(TextView text) = 0;
  // The line label above the status line.
  virtual void SetLineLabel(TextView text) = 0;
  // The traffic label emptied.
  virtual void ClearTraffic() = 0;
  // The traffic line in the status bar's traffic panel and in the traffic
  // label, which turns red.
  virtual void ShowTraffic(TextView text) = 0;
  // The line label in red.
  virtual void MarkLineLabelRed() = 0;
  // The line and traffic labels back in their usual colour.
  virtual void ResetLabelColours() = 0;

  // --- Its controls ---
  // What the window offers in the phase entered (PhaseDrive, from the phase
  // table); nothing else enables or disables these controls.
  virtual void Offer(const WindowOffer& offer) = 0;
};

}  // namespace dezor
