#pragma once
// The page view of a BrowserHost where no HTML engine exists: child controls
// of the host window that render a PageFallbackModel — the page's title, its
// text in a read-only box, its links in a list and, at the bottom, a short
// status and the page's address as a link that opens it in the default
// browser.
//
// Pages are read when the host's message loop comes round to it (a message
// posted by Navigate), never inside the owner's rendering or creation. A
// click on a listed link (or Enter on it) reads that page at once and reports
// it to `onNavigated`, as the embedded browser reports a completed navigation;
// moving through the list with the keyboard only selects.
#include <windows.h>

#include <functional>

#include "core/base/Text.h"
#include "core/ui/PageFallbackModel.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

class PageFallbackView {
 public:
  using NavigatedHandler = std::function<void(const Text& url)>;

  PageFallbackView(HttpPort& http, ShellPort& shell, const Localizer& localizer)
      : model_(http, shell, localizer) {}
  ~PageFallbackView();
  PageFallbackView(const PageFallbackView&) = delete;
  PageFallbackView& operator=(const PageFallbackView&) = delete;

  // Creates the controls in `host`; false when they could not be created.
  bool Create(HWND host, NavigatedHandler onNavigated);
  void Navigate(TextView url);
  // Follows a new size of the host.
  void Layout();

  // The host's messages the view handles; false for the others.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  const PageFallbackState& State() const { return model_.State(); }
  HWND LinkHandle() const { return link_; }
  HWND TitleHandle() const { return title_; }
  HWND TextHandle() const { return text_; }
  HWND ListHandle() const { return list_; }
  HWND StatusHandle() const { return status_; }

  // Control ids inside the host (named in ControlIds.h for the UI driver's
  // scripts), which no dialog template uses (the templates' ids are 1..2 and
  // 1000 upwards).
  static constexpr int kLinkId = IDC_PageView_link;
  static constexpr int kTitleId = IDC_PageView_title;
  static constexpr int kTextId = IDC_PageView_text;
  static constexpr int kListId = IDC_PageView_list;
  static constexpr int kStatusId = IDC_PageView_status;

 private:
  void Render();
  void FollowLink(int row);
  int LineHeight() const;
  int TextWidth(HWND control, const Text& text) const;

  PageFallbackModel model_;
  NavigatedHandler onNavigated_;
  HWND host_ = nullptr;
  HWND link_ = nullptr;
  HWND title_ = nullptr;
  HWND text_ = nullptr;
  HWND list_ = nullptr;
  HWND status_ = nullptr;
  HFONT linkFont_ = nullptr;
  HFONT titleFont_ = nullptr;
  std::uint32_t rendered_ = 0;
  bool keyboardMove_ = false;
};

}  // namespace dezor::win32ui
