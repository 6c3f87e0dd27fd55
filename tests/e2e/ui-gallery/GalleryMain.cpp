// dezor-ui-gallery: every window of the client side by side, for screenshots.
//   dezor-ui-gallery.exe [--english] [--rects FILE] [--quit-after MS]
// --rects writes one line per window: name left top width height (screen
// pixels), once all are shown. --quit-after ends the program after MS ms.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GallerySamples.h"
#include "GalleryWindow.h"

namespace {

// The defaults mean: no rectangle file when the name is empty, no timer when the time is 0.
struct Options {
  bool english = false;
  std::wstring rectsFile;
  UINT quitAfterMs = 0;
};

// Starts at 1 to skip the program name. Unknown arguments are ignored, and so is an option that
// needs a value but stands last.
Options ParseOptions() {
  Options options;
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; args && i < count; ++i) {
    const std::wstring arg = args[i];
    if (arg == L"--english") {
      options.english = true;
    } else if (arg == L"--rects" && i + 1 < count) {
      options.rectsFile = args[++i];
    } else if (arg == L"--quit-after" && i + 1 < count) {
      // Text that is not a number gives 0, which leaves the program running until it is ended
      // otherwise.
      options.quitAfterMs = static_cast<UINT>(_wtoi(args[++i]));
    }
  }
  LocalFree(args);
  return options;
}

// Places windows in columns, top to bottom, starting a new column when the
// next window would leave the screen; works at any DPI.
class ColumnPlacer {
 public:
  // On a screen 1080 high, a 300x500 window goes to (0, 0) and moves y_ to 512. A 400x600 window
  // would then end at 1112, so it opens a new column at x = 300 + 12 = 312. The y_ > 0 test keeps
  // a window taller than the screen from leaving an empty column behind.
  POINT Next(SIZE size) {
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (y_ > 0 && y_ + size.cy > screenHeight) {
      x_ += columnWidth_ + kGap;
      y_ = 0;
      columnWidth_ = 0;
    }
    const POINT at{x_, y_};
    y_ += size.cy + kGap;
    columnWidth_ = std::max<int>(columnWidth_, size.cx);
    return at;
  }

 private:
  static constexpr int kGap = 12;
  int x_ = 0;
  int y_ = 0;
  int columnWidth_ = 0;
};

void WriteRects(const std::wstring& file, const std::vector<std::unique_ptr<dezor::gallery::GalleryWindow>>& windows) {
  FILE* out = _wfopen(file.c_str(), L"w");
  if (!out) return;
  for (const auto& window : windows) {
    RECT rect{};
    GetWindowRect(window->Handle(), &rect);
    std::fprintf(out, "%s %ld %ld %ld %ld\n", window->Sample().name, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top);
  }
  std::fclose(out);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  const Options options = ParseOptions();
  std::vector<std::unique_ptr<dezor::gallery::GalleryWindow>> windows;
  ColumnPlacer placer;
  for (auto& sample : dezor::gallery::GallerySamples(options.english)) {
    // Read before the sample is moved into the window, as it is still needed for creation and the
    // error message.
    const int templateId = sample.templateId;
    auto window = std::make_unique<dezor::gallery::GalleryWindow>(std::move(sample));
    if (!window->CreateModeless(instance, templateId, nullptr)) {
      std::fprintf(stderr, "cannot create dialog %d\n", templateId);
      return 1;
    }
    RECT frame{};
    // The outer size is known only once the window exists, so it is created first, then measured,
    // placed and shown without activation.
    GetWindowRect(window->Handle(), &frame);
    const POINT at = placer.Next(SIZE{frame.right - frame.left, frame.bottom - frame.top});
    SetWindowPos(window->Handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window->Handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(window->Handle());
    windows.push_back(std::move(window));
  }
  if (!options.rectsFile.empty()) WriteRects(options.rectsFile, windows);
  // Without a window or callback, the timer arrives as a WM_TIMER message with a null hwnd, which
  // the loop below takes as the signal to end.
  if (options.quitAfterMs > 0) SetTimer(nullptr, 0, options.quitAfterMs, nullptr);

  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == nullptr) break;
    bool handled = false;
    // Once one window has handled the message, the short circuit keeps the others from seeing it.
    for (auto& window : windows) handled = handled || window->TranslateDialogMessage(message);
    if (!handled) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return 0;
}
