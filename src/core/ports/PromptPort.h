#pragma once
// Message boxes. A box is modal: the call returns when the user answered, and
// window timers keep running meanwhile, as they do under a Windows message box.
// Boxes are owned by the window that is active when they are asked for.
#include "core/base/Text.h"

namespace dezor {

enum class PromptIcon { None, Information, Warning, Question, Error };
enum class PromptButtons { Ok, YesNo };
enum class PromptAnswer { Ok, Yes, No };

struct PromptRequest {
  PromptIcon icon = PromptIcon::None;
  PromptButtons buttons = PromptButtons::Ok;
  Text title;  // the application title, as every box of the client has it
  Text text;

  bool operator==(const PromptRequest&) const = default;
};

class PromptPort {
 public:
  virtual ~PromptPort() = default;
  // Closing a Yes/No box without answering counts as No.
  virtual PromptAnswer ShowMessage(const PromptRequest& request) = 0;
};

}  // namespace dezor
