#pragma once
// Set-up of a tab control with tabs of one fixed size (the main window's page
// control: tabs 150 by 30 pixels at 96 DPI).
#include <windows.h>

#include <span>

#include "core/base/Text.h"

namespace dezor::win32ui {

// Replaces the tabs by the given captions, at `designTabSize` scaled to dpi.
void SetupFixedTabs(HWND tabs, std::span<const Text> captions, SIZE designTabSize, UINT dpi);

// Re-scales the tab size after a DPI change.
void ScaleFixedTabs(HWND tabs, SIZE designTabSize, UINT dpi);

// Changes the caption of one tab (language change).
void SetTabCaption(HWND tabs, int index, const Text& caption);

}  // namespace dezor::win32ui
