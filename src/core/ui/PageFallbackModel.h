#pragma once
// The page view where no HTML engine renders embedded pages: each page is
// read over the HTTP port and shown as its title, its text and a list of its
// links, with the page's address as a link that opens it in the default
// browser. A click on a listed link does what the embedded browser would do:
// the view goes to that page and reports the navigation to the window that
// shows it.
//
// The window class calls Navigate() when its owner asks for a page and Load()
// once it can block for the request (not while it renders), and renders from
// State() whenever `revision` changed.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/ports/HttpPort.h"
#include "core/ports/ShellPort.h"

namespace dezor {

enum class PageFallbackPhase {
  Empty,    // no page asked for yet
  Loading,  // asked for, not read yet
  Shown,    // read and shown (perhaps cut)
  Failed,   // could not be read
};

struct PageFallbackState {
  PageFallbackPhase phase = PageFallbackPhase::Empty;
  Text address;  // the page shown or asked for; the link opens it
  Text title;
  Text text;  // lines separated by "\n"
  std::vector<Text> linkRows;
  std::vector<Text> linkAddresses;  // parallel to linkRows
  Text status;  // loading, failure or "cut" note; empty when there is none
  // Grows with every change, so the window renders once per change.
  std::uint32_t revision = 0;
};

class PageFallbackModel {
 public:
  // All three must outlive the model.
  PageFallbackModel(HttpPort& http, ShellPort& shell, const Localizer& localizer)
      : http_(http), shell_(shell), localizer_(localizer) {}

  const PageFallbackState& State() const { return state_; }

  // Asks for the page at `address`; it is read by the next Load(). An
  // address that is not a web page shows nothing but the failure text.
  void Navigate(TextView address);
  // Reads the page asked for, if one is waiting.
  void Load();
  bool LoadPending() const { return state_.phase == PageFallbackPhase::Loading; }

  // A click on row `row` of the link list: the view reads and shows that
  // page and returns its address, which the window reports as a completed
  // navigation. Nothing for a row that does not exist.
  std::optional<Text> LinkClick(std::size_t row);
  // The page's own link: opens the page in the default browser.
  void OpenInBrowserClick();

 private:
  void Show(Text address);

  HttpPort& http_;
  ShellPort& shell_;
  const Localizer& localizer_;
  PageFallbackState state_;
};

}  // namespace dezor
