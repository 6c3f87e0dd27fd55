/*
 * Shows a web page without an HTML engine by fetching it, scanning it into text and links, and
 * publishing the result as one state object. Navigate only marks a page as wanted, and a later
 * Load does the blocking read; LinkClick does both in one call. Each step builds a new state and
 * replaces the old one whole, so nothing of the previous page remains.
 */
#include "core/ui/PageFallbackModel.h"

#include <utility>

#include "core/pages/HtmlPageScanner.h"
#include "core/pages/PageFetch.h"
#include "core/protocol/AccountMessages.h"
#include "core/ui/WebAddress.h"

namespace dezor {

namespace {

constexpr MessageTexts kLoadingText{u"正在打开页面……", u"Opening the page..."};
constexpr MessageTexts kFailedText{u"页面打不开，可以点击下面的地址在浏览器中打开",
                                   u"The page could not be opened; click the address below "
                                   u"to open it in your browser"};
constexpr MessageTexts kCutText{u"页面太长，只显示了开头部分",
                                u"The page is too long; only its beginning is shown"};

// A row of the link list: the link's text, after the text its line starts
// with when that tells the links of a table apart ("魔兽世界 · 电信一区").
Text LinkRow(const PageLink& link) {
  // A link without text is listed under its address.
  const Text& name = link.text.empty() ? link.address : link.text;
  if (link.lineLead.empty() || link.lineLead == name) return name;
  return link.lineLead + u" · " + name;
}

}  // namespace

void PageFallbackModel::Navigate(TextView address) {
  PageFallbackState next;
  next.address = Text(address);
  next.phase = PageFallbackPhase::Loading;
  next.status = kLoadingText.In(localizer_);
  // A fresh state starts at 0, so the count is carried over from the old one; otherwise the window
  // could miss the change.
  next.revision = state_.revision + 1;
  state_ = std::move(next);
}

void PageFallbackModel::Load() {
  // Once a page is shown or has failed, a further Load does nothing until the next Navigate.
  if (state_.phase != PageFallbackPhase::Loading) return;
  Show(state_.address);
}

std::optional<Text> PageFallbackModel::LinkClick(std::size_t row) {
  if (row >= state_.linkAddresses.size()) return std::nullopt;
  // Must be a copy: Navigate replaces the state and with it the list this address comes from.
  Text address = state_.linkAddresses[row];
  Navigate(address);
  Show(address);
  return address;
}

void PageFallbackModel::OpenInBrowserClick() { OpenWebAddress(shell_, state_.address); }

void PageFallbackModel::Show(Text address) {
  PageFallbackState next;
  next.address = std::move(address);
  next.revision = state_.revision + 1;
  // Only web pages are read, and only web pages are offered as links.
  const FetchedPage fetched = IsOpenableWebAddress(next.address)
                                  ? FetchPage(http_, next.address)
                                  : FetchedPage{};
  // The address stays in the failed state, so OpenInBrowserClick still has its target.
  if (!fetched.arrived()) {
    next.phase = PageFallbackPhase::Failed;
    next.status = kFailedText.In(localizer_);
    state_ = std::move(next);
    return;
  }
  ScannedPage page = ScanHtmlPage(fetched.html, next.address);
  next.phase = PageFallbackPhase::Shown;
  next.title = std::move(page.title);
  next.text = std::move(page.text);
  for (const PageLink& link : page.links) {
    // Skipping before both pushes keeps the two lists parallel: if the second of three links is
    // dropped, row 1 is the third link in both.
    if (!IsOpenableWebAddress(link.address)) continue;
    next.linkRows.push_back(LinkRow(link));
    next.linkAddresses.push_back(link.address);
  }
  if (fetched.cut) next.status = kCutText.In(localizer_);
  state_ = std::move(next);
}

}  // namespace dezor
