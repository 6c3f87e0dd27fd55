/*
 * Runs the password window: FormShow puts the captions in the session's language, and the submit
 * button sends the fields through SubmitPasswordChange and reports the outcome. The model never
 * closes the window itself; it sets closeRequested for the window to act on.
 */
#include "core/ui/PasswordDialogModel.h"

#include "core/ui/MessageBoxes.h"

namespace dezor {

void PasswordDialogModel::FormShow() {
  const Localizer& l = context_.localizer;
  state_.caption = l.Localize(u"修改密码", u"Update Password");
  state_.sLabel1.text = l.Localize(u"用户名:", u"UserID:");
  state_.sLabel2.text = l.Localize(u"旧密码:", u"Password:");
  state_.sLabel3.text = l.Localize(u"新密码:", u"New Password:");
  state_.sLabel4.text = l.Localize(u"确认密码:", u"Confirm Password:");
  state_.sButton1.text = l.Localize(u"修改", u"Submit");
  state_.sButton2.text = l.Localize(u"取消", u"Cancel");
}

void PasswordDialogModel::sButton1Click() {
  // The fields go in by position: user name, old password, new password, confirmation.
  const PasswordForm form{state_.UserID.text, state_.Upassword.text, state_.Upassword1.text,
                          state_.Upassword2.text};
  const PasswordChangeResult result = SubmitPasswordChange(
      context_.http, context_.session, context_.profile, context_.localizer, form);
  // The window was blocked by the request; let what queued up meanwhile run.
  if (result.outcome != PasswordChangeOutcome::Refused) context_.loop.ProcessPendingEvents();
  ShowWarningBox(context_, result.message);
  if (result.focus != AccountFormField::None) state_.focus.Request(result.focus);
  // Any other outcome leaves the window open with its fields as typed, so the user can correct
  // them and submit again.
  if (result.outcome == PasswordChangeOutcome::Changed) state_.closeRequested = true;
}

void PasswordDialogModel::sButton2Click() { state_.closeRequested = true; }

}  // namespace dezor
