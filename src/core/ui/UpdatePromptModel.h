#pragma once
// The update prompt (TForm6): a newer client exists; download it now or later.
// The download button opens UpdateUrl and sets UpdateChosen; the later
// button and the close box just close.
#include "core/ui/ClientContext.h"
#include "core/ui/ControlState.h"

namespace dezor {

struct UpdatePromptState {
  Text caption{u"软件更新"};
  Label sLabel1{u"已经有新版，请立即下载更新，否则可能无法使用", true, true, kRed};
  Button sButton1{u"立即下载"};
  Button sButton2{u"下次再说"};
  bool closeRequested = false;
};

class UpdatePromptModel {
 public:
  explicit UpdatePromptModel(ClientContext& context) : context_(context) {}

  const UpdatePromptState& State() const { return state_; }

  void FormShow();
  void sButton1Click();  // download
  void sButton2Click();  // later

 private:
  ClientContext& context_;
  UpdatePromptState state_;
};

}  // namespace dezor
