/*
 * Answers the control server's requests from accounts, settings and texts held in memory. Handle
 * splits the path into endpoint and language, checks the method and passes the request to the
 * matching method, which builds a reply with a body and often a separate note on the reason. The
 * accounts, settings and announcement can change while running and are used under mutex_; the
 * profile and the initial data stay as they were at construction. Successful registrations and
 * password changes also go to the accounts file when write-back is on.
 */
#include "refserver/ControlService.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "core/base/Text.h"
#include "refserver/Pages.h"

namespace dezor::refserver {

namespace {

// Days a newly registered account gets.
constexpr int kRegistrationDays = 7;
constexpr std::size_t kMinPasswordLength = 6;

ServiceReply Answer(std::string body, std::string note = {}) {
  ServiceReply reply;
  reply.body = std::move(body);
  reply.note = std::move(note);
  return reply;
}

ServiceReply Status(int status, std::string body) {
  ServiceReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

std::string Utf8(const dezor::Text& text) { return TextToUtf8(text); }
dezor::Text Wide(const std::string& text) { return Utf8ToText(text); }

// Counts in whole UTC days, so the date changes at midnight UTC. The calendar type handles month
// ends: three days after 27 February gives 2 March, or 1 March in a leap year.
std::string DateAfterDays(int days) {
  using namespace std::chrono;
  const year_month_day date{floor<std::chrono::days>(system_clock::now()) +
                            std::chrono::days{days}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// Compares with ASCII ranges, so the locale has no influence. This keeps brackets and line breaks
// out of a name that later becomes a section header in the accounts file.
bool IsLettersAndDigits(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would otherwise
    // be negative and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// Number of characters (not bytes) of a UTF-8 text.
std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) {
    // Continuation bytes have the form 10xxxxxx and are skipped: é is stored as C3 A9, and only C3
    // is counted.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

// The live accounts and settings are copied from initial_, not from data, which has been moved
// from by then. Members are initialised in the order of their declaration, so initial_ must be
// declared before both. The lists are rendered once here, which lets List read them without a
// lock; the language values serve as array indexes and must lie between 0 and 2.
ControlService::ControlService(DemoData data, ServiceProfile profile, bool checkListToken,
                               bool writeBack)
    : initial_(std::move(data)),
      profile_(std::move(profile)),
      checkListToken_(checkListToken),
      writeBack_(writeBack),
      accounts_(initial_.accounts),
      settings_(initial_.settings) {
  for (const Language language : {Language::Simplified, Language::English, Language::Traditional}) {
    renderedLines_[static_cast<int>(language)] = initial_.lines.Render(language);
    renderedRoutes_[static_cast<int>(language)] = initial_.routes.Render(language);
  }
}

void ControlService::Announce(const Announcement& announcement) {
  std::lock_guard lock(mutex_);
  announcement_ = announcement;
}

bool ControlService::Set(const std::string& key, const std::string& value, std::string& error) {
  std::lock_guard lock(mutex_);
  return settings_.Set(key, value, error);
}

// Restores accounts and settings only: the announcement stays, and the accounts file is left as it
// is.
void ControlService::Reset() {
  std::lock_guard lock(mutex_);
  accounts_ = initial_.accounts;
  settings_ = initial_.settings;
}

// Returns a copy, because a pointer into accounts_ would be usable only while the lock is held.
std::optional<Account> ControlService::FindAccount(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const Account* account = accounts_.Find(name);
  return account != nullptr ? std::optional<Account>(*account) : std::nullopt;
}

std::string ControlService::AccountText(const Account& account, Language language) {
  const std::string until = DateAfterDays(account.days);
  const std::string days = std::to_string(account.days);
  switch (language) {
    case Language::English:
      return "Valid until " + until + ", " + days + " days left";
    case Language::Traditional:
      return "有效期至" + until + "，剩餘" + days + "天";
    case Language::Simplified:
      break;
  }
  return "有效期至" + until + "，剩余" + days + "天";
}

std::string ControlService::RemainingDaysText(const Account& account, Language language) {
  const std::string days = std::to_string(account.days);
  switch (language) {
    case Language::English:
      return "Your account remaind day:" + days;
    case Language::Traditional:
      return "剩餘天數:" + days;
    case Language::Simplified:
      break;
  }
  return "剩余天数:" + days;
}

ServiceReply ControlService::Handle(const ServiceRequest& request) {
  const EndpointPath endpoint = SplitLanguageVariant(request.path);
  const bool variant = endpoint.language != Language::Simplified;
  const bool get = request.method == "GET";
  const bool post = request.method == "POST";
  // Runs the handler only when the method fits, so a known path with the wrong method gives 405
  // and not 404.
  const auto needs = [&](bool methodOk, auto&& answer) -> ServiceReply {
    if (!methodOk) return Status(405, "method not allowed");
    return answer();
  };
  const auto& base = endpoint.base;
  const Language language = endpoint.language;

  if (base == paths::kUsercheck) return needs(post, [&] { return Usercheck(request, language); });
  if (base == paths::kDatecheck) return needs(post, [&] { return Datecheck(request, language); });
  if (base == paths::kVpnlist || base == paths::kFlushVpnlist) {
    return needs(get, [&] { return List(request, renderedLines_, language); });
  }
  if (base == paths::kRoutelist) {
    return needs(get, [&] { return List(request, renderedRoutes_, language); });
  }
  // The endpoints below exist only without a language variant; a variant path of one falls through
  // to 404.
  if (!variant) {
    if (base == paths::kNetcheck) return needs(get, [&] { return Discovery(request); });
    if (base == paths::kIpcheck) return needs(post, [&] { return Ipcheck(request); });
    if (base == paths::kStatuscheck) return needs(post, [&] { return Statuscheck(request); });
    if (base == paths::kRegister) return needs(post, [&] { return Register(request); });
    if (base == paths::kPassword) return needs(post, [&] { return ChangePassword(request); });
    if (const auto page = PageFileFor(request.path)) {
      return needs(get || post, [&] { return Page(*page); });
    }
    if (auto page = GeneratedPageFor(request.path)) {
      return needs(get, [&] {
        ServiceReply reply = Answer(std::move(*page), "generated page");
        reply.contentType = "text/html; charset=GBK";
        return reply;
      });
    }
  }
  return Status(404, "not found");
}

// Joins five parts with bars: client address and bypass address; version, update mode and game
// mode; host and control port; the update URL in parentheses; and ipChange. Empty bypass and URL
// settings fall back to the announced host, so Announce has to come before the first request for
// the reply to name the right host.
ServiceReply ControlService::Discovery(const ServiceRequest& request) const {
  std::lock_guard lock(mutex_);
  const Announcement& at = announcement_;
  const std::string bypass = settings_.bypassIp.empty() ? at.host : settings_.bypassIp;
  const std::string updateUrl =
      settings_.updateUrl.empty()
          ? "http://" + at.host + ":" + std::to_string(at.primaryPort) + "/download/dezor-setup.htm"
          : settings_.updateUrl;
  return Answer(request.remoteAddress + "-" + bypass + "|" + settings_.version + "-" +
                settings_.updateMode + "-" + settings_.gameMode + "|" + at.host + ":" +
                std::to_string(at.controlPort) + "|(" + updateUrl + ")|" + settings_.ipChange);
}

// Checks the password first, so the answer set for the account is seen only with the right one. A
// failed login and an account set to Error send the same body; only the note tells them apart.
ServiceReply ControlService::Usercheck(const ServiceRequest& request, Language language) const {
  std::lock_guard lock(mutex_);
  const Account* account = accounts_.Authenticate(FieldValue(request.form, "UserID"),
                                                  FieldValue(request.form, "Upassword"));
  if (account == nullptr) return Answer("error", "unknown user or wrong password");
  switch (account->login) {
    case LoginAnswer::Error:
      return Answer("error", "account answers error");
    case LoginAnswer::Expire:
      return Answer("expire");
    case LoginAnswer::Useup:
      return Answer("useup");
    case LoginAnswer::Accept:
      break;
  }
  return Answer(AccountText(*account, language));
}

// Follows the datecheck setting and not login, so an account can be accepted at login and still
// report expire at a later check.
ServiceReply ControlService::Datecheck(const ServiceRequest& request, Language language) const {
  std::lock_guard lock(mutex_);
  const Account* account = accounts_.Authenticate(FieldValue(request.form, "UserID"),
                                                  FieldValue(request.form, "Upassword"));
  if (account == nullptr) return Answer("error", "unknown user or wrong password");
  switch (account->datecheck) {
    case DatecheckAnswer::Expire:
      return Answer("expire");
    case DatecheckAnswer::Useup:
      return Answer("useup");
    case DatecheckAnswer::Error:
      return Answer("error", "account answers error");
    case DatecheckAnswer::Days:
      break;
  }
  return Answer(RemainingDaysText(*account, language));
}

// With token checking on, the token must equal the one derived from the user name and the stored
// password, so the expected value follows a password change. An unknown user or a mismatch sends
// an empty body, not an error word.
ServiceReply ControlService::List(const ServiceRequest& request, const std::string (&rendered)[3],
                                  Language language) const {
  const std::string user = FieldValue(request.query, "viewuser");
  const std::string token = FieldValue(request.query, "viewstr");
  if (checkListToken_) {
    std::lock_guard lock(mutex_);
    const Account* account = accounts_.Find(user);
    if (account == nullptr) return Answer("", "unknown viewuser");
    const std::string expected = Utf8(ListViewTokenFor(Wide(user), Wide(account->password)));
    if (token != expected) return Answer("", "wrong viewstr, expected " + expected);
  }
  return Answer(rendered[static_cast<int>(language)]);
}

// The password is checked first, then the checkcode is recomputed from the digests of the same
// user name and password and compared exactly. Only after that does serverip select the rule that
// shapes the reply.
ServiceReply ControlService::Ipcheck(const ServiceRequest& request) const {
  const std::string serverIp = FieldValue(request.form, "serverip");
  const std::string user = FieldValue(request.form, "username");
  const std::string password = FieldValue(request.form, "Upassword");
  {
    // The lock covers only the account lookup; the steps below use the request's own strings and
    // data that does not change.
    std::lock_guard lock(mutex_);
    if (accounts_.Authenticate(user, password) == nullptr) {
      return Answer("error", "unknown user or wrong password");
    }
  }
  const CheckDigests digests = CheckDigestsFor(profile_, UserDigestFor(profile_, Wide(user)),
                                               PasswordDigestFor(profile_, Wide(password)));
  const std::string expected = Utf8(CheckCodeFor(profile_, digests));
  if (FieldValue(request.form, "checkcode") != expected) {
    return Answer("error", "wrong checkcode, expected " + expected);
  }
  const IpcheckRule& rule = initial_.ipcheck.RuleFor(serverIp);
  const IssuedCredentials issued = IssuedFor(rule, user);
  std::string note = "reply for " + serverIp;
  if (rule.kind == IpcheckKind::Issue) {
    note += ": issued " + issued.user + " / " + issued.password;
  } else if (rule.kind == IpcheckKind::Name) {
    note += ": issued " + issued.user + " with the account password";
  }
  return Answer(BuildIpcheckReply(rule, profile_, user), note);
}

// Looks the account up by name alone; no password is read from the form.
ServiceReply ControlService::Statuscheck(const ServiceRequest& request) const {
  std::lock_guard lock(mutex_);
  const Account* account = accounts_.Find(FieldValue(request.form, "username"));
  if (account == nullptr) return Answer("error", "unknown username");
  if (account->statuscheck == StatusAnswer::Limit) {
    return Answer(Utf8(profile_.OnlineLimitReply), "online limit reached");
  }
  return Answer("ok");
}

// Replies 1 when registration is closed, 2 when the name is taken, fail for bad input and ok on
// success. Nothing is stored until every check has passed.
ServiceReply ControlService::Register(const ServiceRequest& request) {
  const FormFieldList& form = request.form;
  const std::string name = FieldValue(form, "UserID");
  const std::string password = FieldValue(form, "Upassword");
  // Held from the check for a taken name through Add, so two requests at once cannot both register
  // the same name.
  std::lock_guard lock(mutex_);
  if (!settings_.registrationOpen) return Answer("1", "registration is closed");
  if (!IsLettersAndDigits(name) || name.size() > 32) {
    return Answer("fail", "the user name must be 1 to 32 letters and digits");
  }
  if (accounts_.Taken(name)) return Answer("2", "the name is taken");
  if (CharacterCount(password) < kMinPasswordLength || HasControlCharacter(password)) {
    return Answer("fail", "the password must have 6 or more characters and no control characters");
  }
  if (password != FieldValue(form, "Upassword2")) return Answer("fail", "passwords differ");
  Account account;
  account.name = name;
  account.password = password;
  account.days = kRegistrationDays;
  // These are the keys that AccountBook::FromIni reads, so the details survive a reload.
  for (const char* key : {"User_True", "User_Mobile", "Email_Address", "User_QQ", "User_Address"}) {
    std::string value = FieldValue(form, key);
    if (HasControlCharacter(value)) return Answer("fail", std::string(key) + " has a line break");
    if (!value.empty()) account.contact.emplace_back(key, std::move(value));
  }
  if (account.contact.empty()) return Answer("fail", "no contact information");
  accounts_.Add(std::move(account));
  ServiceReply reply = Answer("ok", "registered " + name);
  WriteBack(reply);
  return reply;
}

ServiceReply ControlService::ChangePassword(const ServiceRequest& request) {
  const FormFieldList& form = request.form;
  const std::string name = FieldValue(form, "UserID");
  const std::string newPassword = FieldValue(form, "Upassword1");
  std::lock_guard lock(mutex_);
  if (accounts_.Authenticate(name, FieldValue(form, "Upassword")) == nullptr) {
    return Answer("1", "unknown user or wrong password");
  }
  if (CharacterCount(newPassword) < kMinPasswordLength || HasControlCharacter(newPassword)) {
    return Answer("fail", "the new password must have 6 or more characters");
  }
  if (newPassword != FieldValue(form, "Upassword2")) return Answer("fail", "passwords differ");
  // The result needs no check: name and old password matched above, and the lock has been held
  // since.
  accounts_.ChangePassword(name, FieldValue(form, "Upassword"), newPassword);
  ServiceReply reply = Answer("ok", "password of " + name + " changed");
  WriteBack(reply);
  return reply;
}

// Callers must hold mutex_, since accounts_ is read here. A failed write only adds to the note:
// the reply body stays ok and the change in memory stands.
void ControlService::WriteBack(ServiceReply& reply) {
  if (!writeBack_) return;
  try {
    WriteFileAtomically(initial_.accountsFile, accounts_.ToIni());
    reply.note += "; written to " + initial_.accountsFile.string();
  } catch (const std::exception& error) {
    reply.note += std::string("; not written: ") + error.what();
  }
}

// Reads the file on each request, so edits show without a restart, and turns a failed read into a
// 404.
ServiceReply ControlService::Page(const std::string& file) const {
  try {
    ServiceReply reply = Answer(ReadWholeFile(initial_.folder / "pages" / file), "page " + file);
    reply.contentType = "text/html; charset=GBK";
    return reply;
  } catch (const std::exception&) {
    return Status(404, "page file missing: " + file);
  }
}

}  // namespace dezor::refserver
