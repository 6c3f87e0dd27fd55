#pragma once
// One window of the gallery: a client dialog dressed with a sample.
#include "GallerySamples.h"
#include "win32ui/DialogWindow.h"

namespace dezor::gallery {

class GalleryWindow : public win32ui::DialogWindow {
 public:
  explicit GalleryWindow(WindowSample sample) : sample_(std::move(sample)) {}
  const WindowSample& Sample() const { return sample_; }

 protected:
  void OnInitDialog() override;
  std::optional<LRESULT> OnNotify(const NMHDR& header) override;
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged(UINT dpi) override;
  std::vector<int> BoldControls() const override { return sample_.boldControls; }

 private:
  void DressMainWindow();
  void ShowPage(bool gamePage);

  WindowSample sample_;
  std::vector<Text> cellTexts_;  // keeps list cell texts alive while drawn
};

}  // namespace dezor::gallery
