#include "win32ui/SpeedTestWindow.h"

#include <algorithm>

#include "win32ui/DpiScale.h"
#include "win32ui/WideText.h"
#include "win32ui/res/ControlIds.h"

namespace dezor::win32ui {

SpeedTestWindow::SpeedTestWindow(ClientContext& context, PingerPort& pinger, SpeedTestHost& host)
    : model_(context, pinger, host) {
  // Inside a series the thread is held by each request; the list is brought
  // up to date before pending events run, so every reply shows at once.
  model_.SetChangeListener([this] {
    if (Handle()) Render(false);
  });
}

bool SpeedTestWindow::Create(HINSTANCE module, HWND mainWindow) {
  mainWindow_ = mainWindow;
  return CreateModeless(module, IDD_SPEEDTEST, mainWindow) != nullptr;
}

SpeedTestOutcome SpeedTestWindow::Run(const SpeedTestLine& line) {
  SpeedTestOutcome outcome = SpeedTestOutcome::Busy;
  Forward([&] { outcome = model_.Run(line); });
  return outcome;
}

void SpeedTestWindow::OnInitDialog() { Render(true); }

bool SpeedTestWindow::OnCommand(int controlId, int notifyCode, HWND /*control*/) {
  if (notifyCode != BN_CLICKED) return false;
  switch (controlId) {
    case IDC_TForm1_Button1:
      Forward([this] { model_.Button1Click(); });
      return true;
    case IDCANCEL:  // Escape and the close box hide the window
      Forward([this] { model_.CloseClick(); });
      return true;
    default:
      return false;
  }
}

void SpeedTestWindow::Render(bool /*withRequests*/) {
  const SpeedTestState& state = model_.State();
  SetTextIfChanged(Handle(), state.caption);
  RenderButton(*this, IDC_TForm1_Button1, state.Button1);
  RenderList(state.ListBox1);
  // Placing and showing are carried out at once, also in the middle of a
  // series, so the window is on screen before the first request waits.
  RenderPlacement(state);
  RenderVisibility(state.visible);
}

void SpeedTestWindow::RenderList(const std::vector<Text>& lines) {
  const HWND list = Item(IDC_TForm1_ListBox1);
  const bool extendsShown =
      lines.size() >= listed_.size() && std::equal(listed_.begin(), listed_.end(), lines.begin());
  if (!extendsShown) {
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    listed_.clear();
  }
  for (std::size_t i = listed_.size(); i < lines.size(); ++i) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(lines[i])));
    listed_.push_back(lines[i]);
  }
}

void SpeedTestWindow::RenderPlacement(const SpeedTestState& state) {
  if (!placement_.Take(state.place)) return;
  RECT main{};
  if (!mainWindow_ || !GetWindowRect(mainWindow_, &main)) return;
  const UINT dpi = Dpi();
  SetWindowPos(Handle(), nullptr, main.left + ScaleForDpi(kSpeedTestOffset.left, dpi),
               main.top + ScaleForDpi(kSpeedTestOffset.top, dpi), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SpeedTestWindow::RenderVisibility(bool visible) {
  if (!visible) {
    if (IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
    return;
  }
  if (IsIconic(Handle())) {
    ShowWindow(Handle(), SW_RESTORE);
  } else if (!IsWindowVisible(Handle())) {
    ShowWindow(Handle(), SW_SHOW);
  }
}

}  // namespace dezor::win32ui
