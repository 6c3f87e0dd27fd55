/*
 * Checks both ends of a message box without showing one: the request's icon and buttons become a
 * style, and the box's result becomes an answer. Both are table-driven calls of plain functions,
 * so no user is needed.
 */
#include <gtest/gtest.h>

#include "platform/win32/Win32Prompt.h"

namespace dezor::win32 {
namespace {

TEST(Win32PromptTest, IconsAndButtonsMapToMessageBoxStyles) {
  struct Case {
    PromptIcon icon;
    PromptButtons buttons;
    UINT style;
  };
  const Case cases[] = {
      {PromptIcon::None, PromptButtons::Ok, MB_OK},
      {PromptIcon::Information, PromptButtons::Ok, MB_OK | MB_ICONINFORMATION},
      {PromptIcon::Warning, PromptButtons::Ok, MB_OK | MB_ICONWARNING},
      {PromptIcon::Error, PromptButtons::Ok, MB_OK | MB_ICONERROR},
      {PromptIcon::Question, PromptButtons::YesNo, MB_YESNO | MB_ICONQUESTION},
      {PromptIcon::None, PromptButtons::YesNo, MB_YESNO},
  };
  // The styles are compared whole, so an extra flag fails too. MB_OK is 0, which makes a plain box
  // with no icon exactly 0.
  for (const Case& c : cases) {
    const PromptRequest request{c.icon, c.buttons, u"Dezor v2.1", u"text"};
    EXPECT_EQ(MessageBoxStyleFor(request), c.style)
        << "icon " << static_cast<int>(c.icon) << ", buttons " << static_cast<int>(c.buttons);
  }
}

TEST(Win32PromptTest, YesNoBoxIsYesOnlyWhenYesWasPressed) {
  struct Case {
    int result;
    PromptButtons buttons;
    PromptAnswer answer;
  };
  // The result 0 depends on the buttons: a question that was never shown must not count as
  // consent, while an Ok box has just one answer.
  const Case cases[] = {
      {IDYES, PromptButtons::YesNo, PromptAnswer::Yes},
      {IDNO, PromptButtons::YesNo, PromptAnswer::No},
      {IDCANCEL, PromptButtons::YesNo, PromptAnswer::No},  // closed without an answer
      {0, PromptButtons::YesNo, PromptAnswer::No},         // the box could not be shown
      {IDOK, PromptButtons::Ok, PromptAnswer::Ok},
      {0, PromptButtons::Ok, PromptAnswer::Ok},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PromptAnswerFor(c.result, c.buttons), c.answer) << "result " << c.result;
  }
}

}  // namespace
}  // namespace dezor::win32
