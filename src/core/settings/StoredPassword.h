#pragma once
// The stored form of the remembered password: the UTF-16LE bytes of the
// password protected for the current user account, kept as a binary value.
// Earlier versions stored the password as a plain string; such a value is
// still read as it stands, and the next remembering login replaces it.
#include <optional>

#include "core/base/Text.h"
#include "core/ports/RegistryPort.h"

namespace dezor {

enum class StoredPasswordForm {
  Missing,     // no value: reads as an empty password
  Protected,   // a binary value that was unprotected
  Clear,       // a string value from an earlier version
  Unreadable,  // a binary value that cannot be unprotected: reads as missing
};

struct StoredPassword {
  Text text;
  StoredPasswordForm form = StoredPasswordForm::Missing;
};

// The password held by a stored value (nullopt inside: no value). nullopt when
// the value has a type that cannot hold a password.
std::optional<StoredPassword> ReadStoredPassword(const std::optional<RegistryValue>& value,
                                                 DataProtectionPort& protection);

// The protected binary form of a password; nullopt when protection fails, in
// which case nothing may be stored.
std::optional<RegistryBinary> ProtectPassword(TextView password, DataProtectionPort& protection);

}  // namespace dezor
