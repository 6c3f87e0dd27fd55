#pragma once
// A child control that shows a web page in the system WebBrowser control.
// Where that control or its HTML engine is missing, the control shows the page
// address as a link instead, which opens the page in the default browser when
// clicked; Navigate then only changes the address the link shows. Either way
// only web addresses (core/ui/WebAddress.h) are navigated to or opened.
#include <windows.h>

#include <functional>
#include <memory>

#include "core/base/Text.h"
#include "core/ports/ShellPort.h"

namespace dezor::win32ui {

class EmbeddedBrowser;

class BrowserHost {
 public:
  using NavigatedHandler = std::function<void(const Text& url)>;

  // `shell` opens the link's page; it must outlive this object.
  explicit BrowserHost(ShellPort& shell);
  ~BrowserHost();
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  // Creates the control at `rect` (client coordinates of `parent`). False when
  // not even the link could be created.
  bool Create(HWND parent, const RECT& rect, int controlId = 0);
  void Navigate(TextView url);
  void Resize(const RECT& rect);
  // Called with the address of each completed navigation of the page or of
  // one of its frames; never in the link form.
  void SetOnNavigated(NavigatedHandler onNavigated) { onNavigated_ = std::move(onNavigated); }

  HWND Handle() const { return hwnd_; }
  // The control shows the address as a link (no web browser control here).
  bool ShowsLink() const { return link_ != nullptr; }
  HWND LinkHandle() const { return link_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool CreateLink();
  void LayoutLink();
  void OpenLink();
  void ReportNavigated(const Text& url);

  ShellPort& shell_;
  NavigatedHandler onNavigated_;
  HWND hwnd_ = nullptr;
  HWND link_ = nullptr;
  HFONT linkFont_ = nullptr;
  Text address_;
  std::unique_ptr<EmbeddedBrowser> browser_;
};

}  // namespace dezor::win32ui
