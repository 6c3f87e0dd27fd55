#pragma once
// The main window's services with the line lists done for real: the area-list
// rebuild, the first-area fallback, the start-up listing and the line list
// refresh act on the window's LineSelection; every other service goes to
// `others`. The selection belongs to the main window model, which exists after
// the services are handed out, so it is attached later; until then the line
// services do nothing.
#include "core/ui/LineSelection.h"
#include "core/ui/MainWindowServices.h"

namespace dezor {

class MainWindowLineServices final : public MainWindowServices {
 public:
  explicit MainWindowLineServices(MainWindowServices& others) : others_(others) {}

  void Attach(LineSelection& lines) { lines_ = &lines; }

  void CreateRasComponents() override { others_.CreateRasComponents(); }
  void FreeRasComponents() override { others_.FreeRasComponents(); }
  void SizeRouteLists() override { others_.SizeRouteLists(); }
  bool RebuildAreaLists() override { return lines_ != nullptr && lines_->RebuildAreaLists(); }
  void SelectFirstArea() override {
    if (lines_ != nullptr) lines_->SelectFirstArea();
  }
  void ListCurrentAreaLines() override {
    if (lines_ != nullptr) lines_->ListSelectedArea();
  }
  void getlocaldns() override { others_.getlocaldns(); }
  void RefreshLineList() override {
    if (lines_ != nullptr) lines_->Refresh();
  }
  void AddGameRoutes() override { others_.AddGameRoutes(); }
  void DeleteGameRoutes() override { others_.DeleteGameRoutes(); }
  std::vector<AdapterReport> ReadAdapters() override { return others_.ReadAdapters(); }

 private:
  MainWindowServices& others_;
  LineSelection* lines_ = nullptr;
};

}  // namespace dezor
