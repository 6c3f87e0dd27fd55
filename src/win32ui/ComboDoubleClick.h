#pragma once
// Double clicks on a drop-down list combo box. Such a box reports no
// CBN_DBLCLK, and the system seldom sends it a WM_LBUTTONDBLCLK either: its
// first click opens the list, which takes the mouse capture, so the second
// click of a double click arrives at the list as a plain button-down. Both
// ways are recognised: a WM_LBUTTONDBLCLK on the box, and a button-down on
// the opened list that lies on the box itself (not on an item of the list)
// within the system's double-click time and distance of the click that
// opened it.
#include <windows.h>

#include <functional>
#include <optional>

namespace dezor::win32ui {

class ComboDoubleClick {
 public:
  using Handler = std::function<void()>;

  ComboDoubleClick() = default;
  ~ComboDoubleClick() { Detach(); }
  ComboDoubleClick(const ComboDoubleClick&) = delete;
  ComboDoubleClick& operator=(const ComboDoubleClick&) = delete;

  // Calls `onDoubleClick` for each double click on `comboBox`, after the box
  // has handled the click itself (its list is closed again by then).
  void Attach(HWND comboBox, Handler onDoubleClick);
  // Before the box is destroyed.
  void Detach();

 private:
  struct Click {
    LONG time = 0;
    POINT screen{};
  };

  static LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR id, DWORD_PTR self);
  static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR self);
  static Click ClickOf(HWND window, LPARAM lParam);
  bool CompletesDoubleClick(const Click& second) const;
  void Report();

  HWND box_ = nullptr;
  HWND list_ = nullptr;
  Handler onDoubleClick_;
  std::optional<Click> firstClick_;
};

}  // namespace dezor::win32ui
