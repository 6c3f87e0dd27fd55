#pragma once
// The system WebBrowser control, in-place activated in a container window
// whose client area it fills, with no ATL: the container side is BrowserSite,
// the events arrive at BrowserEventSink.
#include <windows.h>

#include <exdisp.h>
#include <ole2.h>
#include <wrl/client.h>

#include <memory>

#include "core/base/Text.h"
#include "win32ui/BrowserEventSink.h"
#include "win32ui/BrowserSite.h"

namespace dezor::win32ui {

class EmbeddedBrowser {
 public:
  using NavigatedHandler = BrowserEventSink::NavigatedHandler;

  // Null when the calling thread cannot host OLE controls (a multithreaded
  // apartment), or when the control or the HTML engine it renders pages with
  // is missing: a control without its engine shows nothing but blank pages.
  static std::unique_ptr<EmbeddedBrowser> Create(HWND container, NavigatedHandler onNavigated);
  ~EmbeddedBrowser();
  EmbeddedBrowser(const EmbeddedBrowser&) = delete;
  EmbeddedBrowser& operator=(const EmbeddedBrowser&) = delete;

  bool Navigate(TextView url);
  // Follows a new size of the container.
  void FitToContainer();

 private:
  explicit EmbeddedBrowser(HWND container) : container_(container) {}
  bool Embed(NavigatedHandler onNavigated);
  void ConnectEvents(NavigatedHandler onNavigated);
  void Close();

  HWND container_;
  bool oleInitialized_ = false;
  Microsoft::WRL::ComPtr<BrowserSite> site_;
  Microsoft::WRL::ComPtr<IOleObject> object_;
  Microsoft::WRL::ComPtr<IWebBrowser2> browser_;
  Microsoft::WRL::ComPtr<BrowserEventSink> sink_;
  Microsoft::WRL::ComPtr<IConnectionPoint> eventPoint_;
  DWORD eventCookie_ = 0;
};

}  // namespace dezor::win32ui
