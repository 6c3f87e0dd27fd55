#pragma once
// A child control that shows a web page in the system WebBrowser control.
// Where that control or its HTML engine is missing, the page view
// (PageFallbackView) shows the page instead: read over the client's HTTP
// port, as its title, text and list of links, with its address as a link that
// opens it in the default browser. A click on a listed link is reported as a
// completed navigation, as the browser would. Either way only web addresses
// (core/ui/WebAddress.h) are navigated to or opened.
#include <windows.h>

#include <functional>
#include <memory>

#include "core/base/Text.h"
#include "core/l10n/Localizer.h"
#include "core/ports/HttpPort.h"
#include "core/ports/ShellPort.h"
#include "win32ui/PageFallbackView.h"

namespace dezor::win32ui {

class EmbeddedBrowser;

class BrowserHost {
 public:
  using NavigatedHandler = std::function<void(const Text& url)>;

  // The page view reads pages through `http`, opens them through `shell` and
  // words its texts with `localizer`; all three must outlive this object.
  BrowserHost(HttpPort& http, ShellPort& shell, const Localizer& localizer);
  ~BrowserHost();
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  // Creates the control at `rect` (client coordinates of `parent`). False when
  // not even the page view could be created.
  bool Create(HWND parent, const RECT& rect, int controlId = 0);
  void Navigate(TextView url);
  void Resize(const RECT& rect);
  // Called with the address of each completed navigation of the page or of
  // one of its frames; in the page view, with the address of each link the
  // user follows.
  void SetOnNavigated(NavigatedHandler onNavigated) { onNavigated_ = std::move(onNavigated); }

  HWND Handle() const { return hwnd_; }
  // The control shows the page view (no web browser control here).
  bool ShowsLink() const { return fallback_ != nullptr; }
  HWND LinkHandle() const { return fallback_ ? fallback_->LinkHandle() : nullptr; }
  // The page view; null where the web browser control shows the pages.
  const PageFallbackView* Fallback() const { return fallback_.get(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool CreateFallback();
  void ReportNavigated(const Text& url);

  HttpPort& http_;
  ShellPort& shell_;
  const Localizer& localizer_;
  NavigatedHandler onNavigated_;
  HWND hwnd_ = nullptr;
  Text address_;
  std::unique_ptr<EmbeddedBrowser> browser_;
  // Kept until the host is destroyed, even after its window: a link it
  // reports may close the window while the view is still in its handler.
  std::unique_ptr<PageFallbackView> fallback_;
};

}  // namespace dezor::win32ui
