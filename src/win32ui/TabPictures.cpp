/*
 * Paints one tab in layers: the background, then a band at the top or a line at the bottom, then
 * the caption over them. The text colour and background mode set on the way stay selected in the
 * caller's device context.
 */
#include "win32ui/TabPictures.h"

#include <algorithm>

namespace dezor::win32ui {

namespace {

constexpr COLORREF kBand = RGB(181, 56, 45);
constexpr COLORREF kEdge = RGB(170, 160, 130);
constexpr int kBandHeight = 3;

COLORREF Lighter(COLORREF colour) {
  // Moves a channel two thirds of the way to 255 in integer arithmetic: 181 becomes 181 + 148 / 3
  // = 230.
  const auto mix = [](int channel) { return static_cast<BYTE>(channel + (255 - channel) * 2 / 3); };
  return RGB(mix(GetRValue(colour)), mix(GetGValue(colour)), mix(GetBValue(colour)));
}

void Fill(HDC dc, RECT rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace

void DrawTabPicture(HDC dc, const RECT& rect, int picture, COLORREF pageColour,
                    const Text& caption) {
  const bool active = picture == 1;
  Fill(dc, rect, active ? Lighter(pageColour) : pageColour);
  if (active) {
    RECT band = rect;
    // Clamped so that a very low tab is not painted past its bottom.
    band.bottom = std::min<LONG>(rect.bottom, rect.top + kBandHeight);
    Fill(dc, band, kBand);
  } else {
    RECT edge = rect;
    edge.top = edge.bottom - 1;
    Fill(dc, edge, kEdge);
  }
  RECT text = rect;
  text.top += active ? kBandHeight : 0;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, active ? kBand : GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(caption.c_str()), static_cast<int>(caption.size()),
            &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace dezor::win32ui
