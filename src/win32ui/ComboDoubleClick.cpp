/*
 * Watches a combo box and its drop-down list for two quick clicks and answers them with one
 * callback. The box procedure stores each button-down as the first click, and the list procedure
 * measures later button-downs against it; both hand a match to Report. Each procedure gets the
 * detector's address as its reference data, so the object must stay in place until Detach has
 * removed both.
 */
#include "win32ui/ComboDoubleClick.h"

#include <commctrl.h>

#include <cstdlib>

namespace dezor::win32ui {

namespace {

constexpr UINT_PTR kSubclassId = 0x44424c43;  // "DBLC"

}  // namespace

void ComboDoubleClick::Attach(HWND comboBox, Handler onDoubleClick) {
  Detach();
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  // On failure the previous box is already detached and nothing new is attached.
  if (!comboBox || !GetComboBoxInfo(comboBox, &info)) return;
  box_ = comboBox;
  list_ = info.hwndList;
  onDoubleClick_ = std::move(onDoubleClick);
  const auto self = reinterpret_cast<DWORD_PTR>(this);
  SetWindowSubclass(box_, &ComboDoubleClick::BoxProc, kSubclassId, self);
  if (list_) SetWindowSubclass(list_, &ComboDoubleClick::ListProc, kSubclassId, self);
}

void ComboDoubleClick::Detach() {
  if (box_) RemoveWindowSubclass(box_, &ComboDoubleClick::BoxProc, kSubclassId);
  if (list_) RemoveWindowSubclass(list_, &ComboDoubleClick::ListProc, kSubclassId);
  box_ = nullptr;
  list_ = nullptr;
  firstClick_.reset();
}

ComboDoubleClick::Click ComboDoubleClick::ClickOf(HWND window, LPARAM lParam) {
  // Client coordinates of the window that has the message (negative when the
  // list has the capture and the click is above it).
  Click click{GetMessageTime(), POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}};
  // Screen coordinates let a click on the box be compared with one on the list, which has a
  // different client origin.
  ClientToScreen(window, &click.screen);
  return click;
}

bool ComboDoubleClick::CompletesDoubleClick(const Click& second) const {
  if (!firstClick_) return false;
  RECT box{};
  GetWindowRect(box_, &box);
  if (!PtInRect(&box, second.screen)) return false;  // a click on an item of the list
  const auto elapsed = static_cast<DWORD>(second.time - firstClick_->time);
  // The system metrics give the full width and height of the area centred on the first click,
  // hence the halves: a width of 4 allows 2 pixels to either side.
  return elapsed <= GetDoubleClickTime() &&
         std::abs(second.screen.x - firstClick_->screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(second.screen.y - firstClick_->screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

void ComboDoubleClick::Report() {
  // Cleared before the handler runs, so a third click cannot pair with the same first click again.
  firstClick_.reset();
  if (onDoubleClick_) onDoubleClick_();
}

LRESULT CALLBACK ComboDoubleClick::BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR /*id*/, DWORD_PTR self) {
  auto* detector = reinterpret_cast<ComboDoubleClick*>(self);
  // Stored before the box reacts, because its reaction opens the list that receives the next
  // click.
  if (message == WM_LBUTTONDOWN) detector->firstClick_ = ClickOf(hwnd, lParam);
  const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
  if (message == WM_LBUTTONDBLCLK) detector->Report();
  return result;
}

LRESULT CALLBACK ComboDoubleClick::ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR /*id*/, DWORD_PTR self) {
  auto* detector = reinterpret_cast<ComboDoubleClick*>(self);
  // Decided before the list handles the click, while the stored first click still stands; the
  // report waits until the handling is done.
  const bool secondClick = (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) &&
                           detector->CompletesDoubleClick(ClickOf(hwnd, lParam));
  const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
  if (secondClick) detector->Report();
  return result;
}

}  // namespace dezor::win32ui
