#pragma once
// What the main window shell asks of the route, DNS and line-list parts of
// the client (the connection is the model's own ConnectionEngine). The shell calls these at the moments and in the
// order its create, set-up and close steps fix; the parts behind them are wired
// in as they are built. NoMainWindowServices does nothing; a part overrides
// what it does.
#include <vector>

#include "core/ports/RoutePort.h"

namespace dezor {

class MainWindowServices {
 public:
  virtual ~MainWindowServices() = default;

  // --- Create and close steps ---
  virtual void CreateRasComponents() = 0;
  virtual void FreeRasComponents() = 0;
  // Sizes the route lists of the network side to their fixed number of slots.
  virtual void SizeRouteLists() = 0;

  // --- Set-up step ---
  // Rebuilds the area and line lists from the line catalogue and restores the
  // saved area and line; false when that failed.
  virtual bool RebuildAreaLists() = 0;
  // The fallback when the rebuild failed: the first area and its lines.
  virtual void SelectFirstArea() = 0;
  // Lists the current area-bar entry's lines in the line tree.
  virtual void ListCurrentAreaLines() = 0;
  // Reads the local interface's DNS servers before any switch.
  virtual void getlocaldns() = 0;

  // --- Commands ---
  virtual void RefreshLineList() = 0;  // menu `N14`

  // --- Hidden diagnostics (buttons that are never shown) ---
  // Installs and deletes the game route list as it stands.
  virtual void AddGameRoutes() = 0;
  virtual void DeleteGameRoutes() = 0;
  // The network adapters as the system reports them.
  virtual std::vector<AdapterReport> ReadAdapters() = 0;
};

class NoMainWindowServices : public MainWindowServices {
 public:
  void CreateRasComponents() override {}
  void FreeRasComponents() override {}
  void SizeRouteLists() override {}
  bool RebuildAreaLists() override { return true; }
  void SelectFirstArea() override {}
  void ListCurrentAreaLines() override {}
  void getlocaldns() override {}
  void RefreshLineList() override {}
  void AddGameRoutes() override {}
  void DeleteGameRoutes() override {}
  std::vector<AdapterReport> ReadAdapters() override { return {}; }
};

}  // namespace dezor
