/*
 * Runs the registration window: FormShow sets the captions in the session's language, and Submit
 * gathers the fields, hands them to SubmitRegistration and shows its message. The outcome then
 * decides whether a field gets the focus and whether the window is asked to close. Cancel asks for
 * the close without sending anything.
 */
#include "core/ui/RegistrationDialogModel.h"

#include "core/ui/MessageBoxes.h"

namespace dezor {

void RegistrationDialogModel::FormShow() {
  const Localizer& l = context_.localizer;
  state_.caption = l.Localize(u"帐户注册", u"Register");
  state_.sLabel1.text = l.Localize(u"用户名:", u"UserName:");
  state_.sLabel2.text = l.Localize(u"密码:", u"Password:");
  state_.sLabel3.text = l.Localize(u"确认密码:", u"Confirm Password:");
  state_.sLabel4.text = l.Localize(u"姓名:", u"Full name:");
  state_.sLabel5.text = l.Localize(u"电话:", u"Phone:");
  state_.sLabel6.text = l.Localize(u"邮箱:", u"E-Mail:");
  state_.sLabel8.text = l.Localize(u"QQ:", u"QQ:");
  state_.sLabel7.text = l.Localize(u"地址:", u"Address:");
  state_.sLabel9.text = l.Localize(u"联系信息至少要填写一项", u"need to fill in 1");
  state_.submitButton.text = l.Localize(u"注册", u"Submit");
  state_.cancelButton.text = l.Localize(u"取消", u"Cancel");
}

void RegistrationDialogModel::Submit() {
  // The values go in by position, so this order must match RegistrationForm: user name, password,
  // confirmation, full name, phone, mail, QQ, address.
  const RegistrationForm form{state_.UserID.text,        state_.Upassword.text,
                              state_.Upassword2.text,    state_.User_True.text,
                              state_.User_Mobile.text,   state_.Email_Address.text,
                              state_.User_QQ.text,       state_.User_Address.text};
  // The connection state is read at the moment of submitting, not when the window was opened.
  const RegistrationResult result =
      SubmitRegistration(context_.http, context_.registry, context_.systemFacts, context_.session,
                         context_.profile, context_.localizer, form, connection_.Connected());
  // The window was blocked by the request; let what queued up meanwhile run.
  if (result.outcome != RegistrationOutcome::Refused) context_.loop.ProcessPendingEvents();
  ShowWarningBox(context_, result.message);
  if (result.focus != AccountFormField::None) state_.focus.Request(result.focus);
  // After any other outcome the window stays open and keeps what was typed.
  if (result.outcome == RegistrationOutcome::Registered) state_.closeRequested = true;
}

void RegistrationDialogModel::Cancel() { state_.closeRequested = true; }

}  // namespace dezor
