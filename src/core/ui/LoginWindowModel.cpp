/*
 * Runs the login window's events against LoginWindowState and hands results to the main window. A
 * login passes through the input check, the credential digests in the session, discovery with the
 * version gate, the usercheck and the list downloads; the first step that fails ends the attempt.
 * The session carries the data from step to step, so their order matters. The window is told what
 * to do through the state: a status text, a focus request or `closeRequested`. A language change
 * rewrites the captions here and is passed on to the main window.
 */
#include "core/ui/LoginWindowModel.h"

#include "core/diagnostics/CatalogueSize.h"
#include "core/protocol/AccountMessages.h"
#include "core/protocol/ListDownloads.h"
#include "core/protocol/ServiceDiscovery.h"
#include "core/protocol/VersionGate.h"
#include "core/ui/LoginWindowCaptions.h"
#include "core/ui/MessageBoxes.h"
#include "core/ui/ServicePages.h"
#include "core/ui/WebAddress.h"
#include "core/ui/WindowCaption.h"

namespace dezor {

namespace {

constexpr char16_t kEnterKey = 13;

// The status word of a login answer; an accepted answer's account text is the
// user's own business and is not logged.
TextView UsercheckWord(UsercheckStatus status) {
  switch (status) {
    case UsercheckStatus::NoAnswer:
      return u"no answer";
    case UsercheckStatus::WrongCredentials:
      return u"error";
    case UsercheckStatus::Expired:
      return u"expire";
    case UsercheckStatus::UsedUp:
      return u"useup";
    case UsercheckStatus::Accepted:
      // Leaves the switch for the return below it, so the function ends in a return without
      // needing a default case.
      break;
  }
  return u"accepted";
}

TextView VersionGateWord(VersionGateOutcome outcome) {
  switch (outcome) {
    case VersionGateOutcome::ProceedWithLogin:
      return u"proceed with login";
    case VersionGateOutcome::ForcedUpdate:
      return u"forced update";
    case VersionGateOutcome::OfferUpdate:
      break;
  }
  return u"update offered";
}

}  // namespace

LoginWindowModel::LoginWindowModel(ClientContext& context, MainWindowModel& mainWindow)
    : context_(context), mainWindow_(mainWindow) {}

// Fills the controls from the saved login values; a value that was not read leaves its control in
// the design state. The language comes last, and without one the method ends before any language
// change.
void LoginWindowModel::FormCreate() {
  context_.loop.ProcessPendingEvents();
  state_.caption = WindowCaption(context_, context_.title.text);

  // A read that stopped early has left the values after its failure unset.
  const LoginValuesRead read = context_.settings.LoadLoginValues();
  if (read.savePassword) state_.chkpass.checked = *read.savePassword;
  if (read.userName) state_.edt_user.text = *read.userName;
  if (read.password) state_.edt_pass.text = read.password->text;
  if (!read.language) return;
  const LanguageStart start = StartLanguage(*read.language);
  // The selection has to be set before langChange(), which takes the language from it and not from
  // an argument.
  state_.lang.selected = start.selectedIndex;
  if (start.runLanguageChange) langChange();
}

void LoginWindowModel::FormShow() {
  NavigateToWebAddress(state_.wb1, LoginBannerAddress(context_.profile));
}

// The form is copied from the controls once, before DiscoverService() lets pending events run, so
// the login is sent with the same values that were checked here.
void LoginWindowModel::btn_loginClick() {
  const LoginForm form = FormFromControls();
  const LoginInputCheck check = CheckLoginInput(form, context_.localizer);
  if (check.problem != LoginInputProblem::None) {
    ShowWarningBox(context_, check.message);
    RequestFocus(check.problem == LoginInputProblem::EmptyUserName ? LoginWindowControl::edt_user
                                                                    : LoginWindowControl::edt_pass);
    return;
  }
  // Both discovery and the usercheck are given the session, so the digests are stored there before
  // either runs.
  SetCredentialDigests(context_.session, context_.profile, form);
  if (!DiscoverService()) return;
  SendLogin(form);
}

bool LoginWindowModel::DiscoverService() {
  ShowStatus(kConnectingMessage.In(context_.localizer));
  // RunDiscovery returns its result directly and holds up this handler until then, so waiting
  // events get their turn first.
  context_.loop.ProcessPendingEvents();
  const DiscoveryResult discovery =
      RunDiscovery(context_.http, context_.session, context_.profile, context_.localizer);
  if (!discovery.answered) {
    context_.log.Write(LogLevel::Warning, "discovery", u"no answer from either host");
    ShowWarningBox(context_, discovery.message);
    context_.loop.ProcessPendingEvents();
    state_.Label3.visible = false;
    return false;
  }

  context_.log.Write(LogLevel::Info, "discovery", u"answered");
  const VersionGateResult gate = ApplyVersionGate(context_.session, context_.localizer);
  context_.log.Write(LogLevel::Info, "discovery",
                     Text(u"version gate: ") + Text(VersionGateWord(gate.outcome)));
  // Stands before the switch because the gate sets this flag apart from its outcome; two of the
  // branches below return at once.
  if (gate.startVersionReminder) mainWindow_.StartVersionReminder();
  switch (gate.outcome) {
    case VersionGateOutcome::ProceedWithLogin:
      return true;
    case VersionGateOutcome::ForcedUpdate:
      // A forced update ends the attempt before any usercheck is sent: the window closes and the
      // update address is opened.
      state_.closeRequested = true;
      OpenWebAddress(context_.shell, context_.session.UpdateUrl);
      return false;
    case VersionGateOutcome::OfferUpdate:
      state_.Label3.text = gate.statusText;
      context_.launcher.ShowUpdatePrompt();
      // Asked only after the prompt was launched. Either the session lets the login go on, or the
      // window closes without one.
      if (LoginProceedsAfterUpdatePrompt(context_.session)) return true;
      state_.closeRequested = true;
      return false;
  }
  return false;
}

// Sends the usercheck and acts on the answer. Without an answer the status line is hidden; a
// refusal stays readable in it after the box. In both cases the window remains open with the focus
// on the user name, so the user can try again. Only an accepted answer goes on to the downloads.
void LoginWindowModel::SendLogin(const LoginForm& form) {
  const UsercheckResult answer = SendUsercheck(context_.http, context_.session,
                                               context_.localizer, context_.settings, form);
  context_.log.Write(answer.status == UsercheckStatus::Accepted ? LogLevel::Info : LogLevel::Warning,
                     "login", UsercheckWord(answer.status));
  switch (answer.status) {
    case UsercheckStatus::NoAnswer:
      ShowWarningBox(context_, answer.message);
      state_.Label3.visible = false;
      RequestFocus(LoginWindowControl::edt_user);
      return;
    case UsercheckStatus::WrongCredentials:
    case UsercheckStatus::Expired:
    case UsercheckStatus::UsedUp:
      ShowWarningBox(context_, answer.message);
      ShowStatus(answer.message);
      RequestFocus(LoginWindowControl::edt_user);
      return;
    case UsercheckStatus::Accepted:
      break;
  }
  mainWindow_.ShowAccountStatus(answer.userLabel, answer.statusLabel, answer.localIpLabel);
  const LoginListsResult lists = DownloadListsAfterLogin(context_.http, context_.session);
  context_.log.Write(LogLevel::Info, "lists",
                     u"line list: " + CatalogueSize(context_.session.LineCatalogue));
  // Route lists are not requested after every login, so "none received" is logged only where a
  // request was made.
  if (lists.routes.requested) {
    context_.log.Write(LogLevel::Info, "lists",
                       lists.routes.received
                           ? u"route lists: " + CatalogueSize(context_.session.RouteCatalogue)
                           : Text(u"route lists: none received"));
  }
  mainWindow_.ShowRouteTypes(lists.routes);
  // Set last, once the main window has its account status and route types. Route lists that did
  // not arrive do not keep the window open.
  state_.closeRequested = true;
}

void LoginWindowModel::EditKeyPress(char16_t key) {
  if (key == kEnterKey) btn_loginClick();
}

void LoginWindowModel::btn_exitClick() { state_.closeRequested = true; }

void LoginWindowModel::sButton1Click() { context_.launcher.ShowRegistrationDialog(); }

void LoginWindowModel::sButton2Click() {
  OpenWebAddress(context_.shell, PurchasePageAddress(context_.profile));
}

// Applies the selected language to the title, this window and the main window. When ChangeLanguage
// returns nothing, all captions stay as they are.
void LoginWindowModel::langChange() {
  const std::optional<LanguageApplied> applied =
      ChangeLanguage(context_.session, state_.lang.selected, context_.localizer.Converter());
  if (!applied) return;
  context_.title.text = applied->applicationTitle;
  ApplyCaptions(state_, LoginWindowCaptionSlots(), applied->loginWindowCaptions);
  // Has to follow ApplyCaptions, which can write `state_.caption` through the "Caption" slot: that
  // text is the input here, and in the reverse order it would replace the finished caption.
  state_.caption = WindowCaption(context_, state_.caption);
  mainWindow_.ApplyLanguage(*applied);
}

void LoginWindowModel::langDblClick() {
  state_.lang.selected = ToggledLanguageIndex(state_.lang.selected);
  langChange();
}

LoginForm LoginWindowModel::FormFromControls() const {
  LoginForm form;
  form.userName = state_.edt_user.text;
  form.password = state_.edt_pass.text;
  form.rememberPassword = state_.chkpass.checked;
  form.autoDial = state_.chkstatus.checked;
  form.languageIndex = state_.lang.SelectedIndex();
  return form;
}

void LoginWindowModel::ShowStatus(Text text) {
  state_.Label3.text = std::move(text);
  // An attempt that got no answer has hidden the label, so a new text must also make it visible
  // again.
  state_.Label3.visible = true;
  state_.Label3.fontColor = kRed;
}

}  // namespace dezor
