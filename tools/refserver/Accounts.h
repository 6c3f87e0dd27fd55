#pragma once
// The subscriber accounts: who may log in, what the login and the periodic
// checks answer for each, and the accounts added by registration.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "refserver/IniFile.h"

namespace dezor::refserver {

// What usercheck answers for the account (with its password).
enum class LoginAnswer { Accept, Error, Expire, Useup };
// What datecheck answers: the remaining days, or a status word.
enum class DatecheckAnswer { Days, Expire, Useup, Error };
// What statuscheck answers: nothing special, or the online-limit reply.
enum class StatusAnswer { Ok, Limit };

struct Account {
  std::string name;
  std::string password;
  int days = 30;  // paid days left
  LoginAnswer login = LoginAnswer::Accept;
  DatecheckAnswer datecheck = DatecheckAnswer::Days;
  StatusAnswer statuscheck = StatusAnswer::Ok;
  // Contact details given at registration, in form order ("User_QQ" = "...").
  std::vector<std::pair<std::string, std::string>> contact;
};

class AccountBook {
 public:
  // One section per account (see data/accounts.ini). Throws std::runtime_error
  // for an unknown answer word, a bad day count or a repeated name.
  static AccountBook FromIni(const IniFile& file);

  // The account of that exact name.
  const Account* Find(std::string_view name) const;
  // The account when name and password both match exactly.
  const Account* Authenticate(std::string_view name, std::string_view password) const;
  // Whether a name is taken, compared without regard to letter case.
  bool Taken(std::string_view name) const;

  void Add(Account account);
  // False when name and old password do not match an account.
  bool ChangePassword(std::string_view name, std::string_view oldPassword, std::string newPassword);

  // The accounts in the data file format, with a short header.
  std::string ToIni() const;

  const std::vector<Account>& All() const { return accounts_; }

 private:
  std::vector<Account> accounts_;
};

}  // namespace dezor::refserver
