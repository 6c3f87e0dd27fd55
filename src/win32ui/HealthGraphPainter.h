#pragma once
// Draws the quality window's graph with GDI into a rectangle of a device
// context: a white field with its grid and scale, the round trips as a blue
// line, the losses as red marks along the bottom. Pens and text follow `dpi`,
// so the graph is as sharp at 192 DPI as at 96.
#include <windows.h>

#include <deque>

#include "core/health/HealthSamples.h"

namespace dezor::win32ui {

inline constexpr COLORREF kHealthLineColour = RGB(0, 90, 200);
inline constexpr COLORREF kHealthLossColour = RGB(220, 0, 0);

void PaintHealthGraph(HDC dc, const RECT& area, const std::deque<HealthSamples::Sample>& samples, UINT dpi);

}  // namespace dezor::win32ui
