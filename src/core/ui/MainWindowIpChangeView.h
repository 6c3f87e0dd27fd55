#pragma once
// The main window's state as the IP change reads and changes it.
#include "core/ipchange/IpChangeWindow.h"
#include "core/ui/ClientContext.h"
#include "core/ui/MainWindowState.h"

namespace dezor {

class MainWindowIpChangeView final : public IpChangeWindow {
 public:
  // Both must outlive the view.
  MainWindowIpChangeView(const ClientContext& context, MainWindowState& state)
      : context_(context), state_(state) {}

  const LineTree& Lines() const override { return state_.vt1; }
  void FocusLineTree() override { state_.focusvt1.Raise(); }
  void FocusLine(LineNodeId row) override;
  void SelectLine(TextView name) override;
  void ShowChangeStatus(TextView text) override;
  void ShowWarning(TextView text) override;

 private:
  const ClientContext& context_;
  MainWindowState& state_;
};

}  // namespace dezor
