#include "core/ui/L2tpForceCommand.h"

#include "core/protocol/AccountMessages.h"
#include "core/ui/MessageBoxes.h"

namespace dezor {

namespace {

constexpr MessageTexts kForceQuestion{u"确定要强制生效L2TP的设置吗？", u"Will force L2TP settings ?"};

// Each language has its own wording here; the Traditional one is converted
// from its own Simplified text, not from the Simplified box's.
constexpr TextView kDoneEnglish = u"Have finished setting!\r\n\r\nTry to connect";
constexpr TextView kDoneForTraditional = u"强制生效完成,尝试继续连接";
constexpr TextView kDoneSimplified = u"强制生效OK!\r\n\r\n尝试继续连接";

Text DoneText(const ClientContext& context) {
  switch (context.session.UiLanguage) {
    case 2:
      return Text(kDoneEnglish);
    case 3:
      return context.localizer.Converter().ToTraditional(kDoneForTraditional);
    default:
      return Text(kDoneSimplified);
  }
}

}  // namespace

void RunL2tpForceCommand(ClientContext& context, NetworkChanges& network) {
  if (!AskYesNo(context, kForceQuestion.In(context.localizer))) return;
  context.log.Write(LogLevel::Info, "l2tp", u"preparation asked for from the menu");
  network.ForceL2tpPrerequisites();
  ShowInformationBox(context, DoneText(context));
}

}  // namespace dezor
