#pragma once
// The main window's services that belong to the network side: the create
// step's sizing of the route lists, the set-up step's reading of the local
// adapter's DNS servers and the hidden route and adapter diagnostics. The RAS components have nothing to create or free, and
// there is no hot key yet: those do nothing.
#include "core/netconfig/MachineNetwork.h"
#include "core/ui/MainWindowServices.h"

namespace dezor {

class MainWindowNetworkServices final : public NoMainWindowServices {
 public:
  explicit MainWindowNetworkServices(MachineNetwork& network) : network_(network) {}

  void SizeRouteLists() override { network_.Routing().SizeRouteLists(); }
  void getlocaldns() override { network_.getlocaldns(); }
  void AddGameRoutes() override { network_.Routes().AddGameRoutes(); }
  void DeleteGameRoutes() override { network_.Routes().DeleteGameRoutes(); }
  std::vector<AdapterReport> ReadAdapters() override { return network_.ReadAdapters(); }

 private:
  MachineNetwork& network_;
};

}  // namespace dezor
