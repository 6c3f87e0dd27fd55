/*
 * Fills the update prompt's texts in the interface language and answers its two buttons. Neither
 * button closes the window itself: both raise closeRequested in the state, and the download choice
 * also reaches the rest of the client through the session.
 */
#include "core/ui/UpdatePromptModel.h"

#include "core/protocol/AccountMessages.h"
#include "core/protocol/VersionGate.h"
#include "core/ui/WebAddress.h"

namespace dezor {

namespace {

constexpr MessageTexts kTitle{u"软件更新", u"Update"};
constexpr MessageTexts kNotice{u"已经有新版，请立即下载更新，否则可能无法使用",
                               u"There have been updated version, the old version may not be "
                               u"available, we strongly recommend that you download the latest "
                               u"version"};
constexpr MessageTexts kDownload{u"立即下载", u"Download"};
constexpr MessageTexts kLater{u"下次再说", u"Cancel"};

}  // namespace

void UpdatePromptModel::FormShow() {
  const Localizer& localizer = context_.localizer;
  state_.caption = kTitle.In(localizer);
  state_.sLabel1.text = kNotice.In(localizer);
  state_.sButton1.text = kDownload.In(localizer);
  state_.sButton2.text = kLater.In(localizer);
}

void UpdatePromptModel::sButton1Click() {
  OpenWebAddress(context_.shell, context_.session.UpdateUrl);
  // Set whatever OpenWebAddress returned, so it records the user's choice and not that a page
  // opened.
  context_.session.UpdateChosen = true;
  state_.closeRequested = true;
}

void UpdatePromptModel::sButton2Click() { state_.closeRequested = true; }

}  // namespace dezor
