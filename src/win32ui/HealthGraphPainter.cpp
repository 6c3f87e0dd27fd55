/*
 * Paints the round-trip graph from scratch on each call, starting with a filled field. PlotHealth
 * turns the samples into coordinates for the area's size, counted from its top left corner, which
 * is added back as each layer is drawn. The layers go on back to front: grid, scale, line, then
 * the loss marks, which cover the line where they meet.
 */
#include "win32ui/HealthGraphPainter.h"

#include <string>
#include <vector>

#include "core/health/HealthGraph.h"
#include "win32ui/DpiScale.h"

namespace dezor::win32ui {

namespace {

constexpr COLORREF kFieldColour = RGB(255, 255, 255);
constexpr COLORREF kGridColour = RGB(225, 225, 225);
constexpr COLORREF kScaleTextColour = RGB(110, 110, 110);
constexpr int kLossMarkHeight = 8;  // design pixels
constexpr int kLineWidth = 2;       // design pixels

// Keeps a GDI object selected for one scope and then deletes it. A copy would delete the same
// handle twice, so copying is off.
class GdiObject {
 public:
  GdiObject(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), previous_(SelectObject(dc, object)) {}
  ~GdiObject() {
    // Must come first: a pen cannot be deleted while a device context still has it selected.
    SelectObject(dc_, previous_);
    DeleteObject(object_);
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ previous_;
};

}  // namespace

void PaintHealthGraph(HDC dc, const RECT& area, const std::deque<HealthSamples::Sample>& samples, UINT dpi) {
  const HBRUSH field = CreateSolidBrush(kFieldColour);
  FillRect(dc, &area, field);
  DeleteObject(field);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const HealthGraphPlot plot = PlotHealth(samples, width, height);

  {
    GdiObject grid(dc, CreatePen(PS_SOLID, 1, kGridColour));
    for (const int y : plot.gridY) {
      MoveToEx(dc, area.left, area.top + y, nullptr);
      LineTo(dc, area.right, area.top + y);
    }
  }
  LOGFONTW font{};
  font.lfHeight = -ScaleForDpi(11, dpi);
  font.lfWeight = FW_NORMAL;
  lstrcpyW(font.lfFaceName, L"Tahoma");
  {
    GdiObject text(dc, CreateFontIndirectW(&font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kScaleTextColour);
    for (std::size_t i = 0; i < plot.gridMs.size(); ++i) {
      const std::wstring label = std::to_wstring(plot.gridMs[i]) + L" ms";
      TextOutW(dc, area.left + ScaleForDpi(3, dpi), area.top + plot.gridY[i] + ScaleForDpi(1, dpi), label.c_str(),
               static_cast<int>(label.size()));
    }
  }
  {
    GdiObject pen(dc, CreatePen(PS_SOLID, ScaleForDpi(kLineWidth, dpi), kHealthLineColour));
    for (const std::vector<GraphPoint>& run : plot.lines) {
      std::vector<POINT> points;
      for (const GraphPoint& p : run) points.push_back({area.left + p.x, area.top + p.y});
      // A single point has no segment to draw, so (40, 12) gets a neighbour at (41, 12) and shows
      // as a dot.
      if (points.size() == 1) points.push_back({points[0].x + 1, points[0].y});
      Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
  }
  {
    GdiObject pen(dc, CreatePen(PS_SOLID, ScaleForDpi(kLineWidth, dpi), kHealthLossColour));
    // The rectangle's bottom is exclusive: with 100, the last row inside is 99.
    const int bottom = area.bottom - 1;
    for (const int x : plot.lossX) {
      MoveToEx(dc, area.left + x, bottom, nullptr);
      LineTo(dc, area.left + x, bottom - ScaleForDpi(kLossMarkHeight, dpi));
    }
  }
}

}  // namespace dezor::win32ui
