#pragma once
// The main window's services that belong to the network side: the set-up
// step's reading of the local adapter's DNS servers. The RAS components have
// nothing to create or free, and there is no hot key yet.
#include "core/netconfig/JournaledNetwork.h"
#include "core/ui/MainWindowServices.h"

namespace dezor {

class MainWindowNetworkServices final : public MainWindowServices {
 public:
  explicit MainWindowNetworkServices(JournaledNetwork& network) : network_(network) {}

  void CreateRasComponents() override {}
  void FreeRasComponents() override {}
  void ReleaseHotKey() override {}
  bool RebuildAreaLists() override { return true; }
  void SelectFirstArea() override {}
  void ListCurrentAreaLines() override {}
  void getlocaldns() override { network_.getlocaldns(); }
  void RefreshLineList() override {}

 private:
  JournaledNetwork& network_;
};

}  // namespace dezor
