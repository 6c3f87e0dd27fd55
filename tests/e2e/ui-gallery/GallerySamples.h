#pragma once
// What the gallery shows in each window: the captions of the chosen language
// and sample contents of the length real ones have, so clipping shows.
#include <windows.h>

#include <array>
#include <vector>

#include "core/base/Text.h"
#include "win32ui/ReportList.h"

namespace dezor::gallery {

struct ControlText {
  int id = 0;
  Text text;
};

struct ComboSample {
  int id = 0;
  std::vector<Text> items;
  int selected = 0;
};

struct WindowSample {
  const char* name = "";  // file name of the screenshot
  int templateId = 0;
  bool gamePage = false;  // main window: show the game-routing page
  Text title;
  std::vector<ControlText> texts;
  std::vector<ComboSample> combos;
  std::vector<int> redControls;
  std::vector<int> boldControls;
  // Main window only.
  std::vector<ControlText> menuTexts;
  std::vector<win32ui::ReportColumn> columns;
  std::vector<std::array<Text, 4>> rows;
  std::vector<Text> tabs;
};

// The windows in the order the gallery places them. Chinese keeps the
// templates' design captions and adds only contents; English replaces every
// caption.
std::vector<WindowSample> GallerySamples(bool english);

}  // namespace dezor::gallery
