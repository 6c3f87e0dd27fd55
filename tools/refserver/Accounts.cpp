/*
 * Keeps the accounts in a vector in file order and converts them from and to INI sections. Reading
 * turns answer words into enum values through small word tables, and writing uses the same tables
 * backwards, leaving out answers that equal the default. Lookups are linear and match names
 * exactly, while the duplicate check ignores letter case, so two names that differ only in case
 * cannot both come from a file. There is no locking here, so callers that share a book between
 * threads must do it.
 */
#include "refserver/Accounts.h"

#include <charconv>
#include <stdexcept>

namespace dezor::refserver {

namespace {

template <typename Enum>
struct Word {
  const char* text;
  Enum value;
};

// The first entry of each table is the answer used when the key is absent, so it must stay the
// same as the default in Account and the one ToIni leaves out.
constexpr Word<LoginAnswer> kLoginWords[] = {{"accept", LoginAnswer::Accept},
                                             {"error", LoginAnswer::Error},
                                             {"expire", LoginAnswer::Expire},
                                             {"useup", LoginAnswer::Useup}};
constexpr Word<DatecheckAnswer> kDatecheckWords[] = {{"days", DatecheckAnswer::Days},
                                                     {"expire", DatecheckAnswer::Expire},
                                                     {"useup", DatecheckAnswer::Useup},
                                                     {"error", DatecheckAnswer::Error}};
constexpr Word<StatusAnswer> kStatusWords[] = {{"ok", StatusAnswer::Ok},
                                               {"limit", StatusAnswer::Limit}};

// Matches the word without regard to letter case and returns its value. For an unknown word it
// builds the list of allowed ones, such as "ok, limit", for the message; Fail must not return, as
// no value follows it.
template <typename Enum, std::size_t N>
Enum ParseWord(const IniFile& file, const IniSection& section, const char* key,
               const Word<Enum> (&words)[N]) {
  const std::string text = section.Get(key, words[0].text);
  for (const auto& word : words) {
    if (EqualsIgnoreCase(text, word.text)) return word.value;
  }
  std::string allowed;
  for (const auto& word : words) allowed += std::string(allowed.empty() ? "" : ", ") + word.text;
  file.Fail(section.line, std::string(key) + " of [" + section.name + "] must be one of " +
                              allowed + ", not \"" + text + "\"");
}

template <typename Enum, std::size_t N>
const char* WordOf(Enum value, const Word<Enum> (&words)[N]) {
  for (const auto& word : words) {
    if (word.value == value) return word.text;
  }
  return words[0].text;
}

// These keys set the order of the contact details when a file is loaded. Other unknown keys in a
// section are not kept, so they are gone after the next write.
constexpr const char* kContactKeys[] = {"User_True", "User_Mobile", "Email_Address", "User_QQ",
                                        "User_Address"};

}  // namespace

AccountBook AccountBook::FromIni(const IniFile& file) {
  AccountBook book;
  for (const IniSection& section : file.sections) {
    if (section.name.empty()) {
      if (section.entries.empty()) continue;
      file.Fail(section.line, "entries before the first [account] section");
    }
    if (book.Taken(section.name)) file.Fail(section.line, "account listed twice: " + section.name);
    Account account;
    account.name = section.name;
    account.password = section.Get("password");
    const std::string days = section.Get("days", "30");
    const auto parsed = std::from_chars(days.data(), days.data() + days.size(), account.days);
    // A text such as 7x parses as 7 but stops before the end, so the second test refuses it.
    if (parsed.ec != std::errc() || parsed.ptr != days.data() + days.size()) {
      file.Fail(section.line, "days of [" + section.name + "] is not a whole number");
    }
    account.login = ParseWord(file, section, "login", kLoginWords);
    account.datecheck = ParseWord(file, section, "datecheck", kDatecheckWords);
    account.statuscheck = ParseWord(file, section, "statuscheck", kStatusWords);
    for (const char* key : kContactKeys) {
      const std::string value = section.Get(key);
      if (!value.empty()) account.contact.emplace_back(key, value);
    }
    book.accounts_.push_back(std::move(account));
  }
  return book;
}

const Account* AccountBook::Find(std::string_view name) const {
  for (const Account& account : accounts_) {
    if (account.name == name) return &account;
  }
  return nullptr;
}

// Gives the same null result for an unknown name and for a wrong password.
const Account* AccountBook::Authenticate(std::string_view name, std::string_view password) const {
  const Account* account = Find(name);
  return account != nullptr && account->password == password ? account : nullptr;
}

bool AccountBook::Taken(std::string_view name) const {
  for (const Account& account : accounts_) {
    if (EqualsIgnoreCase(account.name, name)) return true;
  }
  return false;
}

// Does not look for duplicates, so callers ask Taken first. Growth of the vector can invalidate
// pointers handed out by Find.
void AccountBook::Add(Account account) { accounts_.push_back(std::move(account)); }

bool AccountBook::ChangePassword(std::string_view name, std::string_view oldPassword,
                                 std::string newPassword) {
  for (Account& account : accounts_) {
    if (account.name == name && account.password == oldPassword) {
      account.password = std::move(newPassword);
      return true;
    }
  }
  return false;
}

// Values are written without escaping, so names and values must hold no line breaks. Omitted
// answers read back as the defaults; days is written even when it is 30.
std::string AccountBook::ToIni() const {
  std::string text =
      "; Accounts of the reference control server (format: see tools/refserver/README.md).\n"
      "; Written back by the server after registrations and password changes.\n";
  for (const Account& account : accounts_) {
    text += "\n[" + account.name + "]\n";
    text += "password = " + account.password + "\n";
    text += "days = " + std::to_string(account.days) + "\n";
    if (account.login != LoginAnswer::Accept) {
      text += std::string("login = ") + WordOf(account.login, kLoginWords) + "\n";
    }
    if (account.datecheck != DatecheckAnswer::Days) {
      text += std::string("datecheck = ") + WordOf(account.datecheck, kDatecheckWords) + "\n";
    }
    if (account.statuscheck != StatusAnswer::Ok) {
      text += std::string("statuscheck = ") + WordOf(account.statuscheck, kStatusWords) + "\n";
    }
    for (const auto& [key, value] : account.contact) text += key + " = " + value + "\n";
  }
  return text;
}

}  // namespace dezor::refserver
