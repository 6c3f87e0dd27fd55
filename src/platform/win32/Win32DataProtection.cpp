/*
 * Wraps the two system calls that encrypt and decrypt bytes for the current user. Both directions
 * pass the input as a blob without copying it, then move the system-allocated output into a vector
 * and free it. Any failure comes back as nullopt.
 */
#include "platform/win32/Win32DataProtection.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <wincrypt.h>

namespace dezor::win32 {

namespace {

DATA_BLOB BlobOf(const RegistryBinary& bytes) {
  // Gives empty input a valid address, since an empty vector's data pointer may be null.
  static BYTE noData = 0;
  DATA_BLOB blob;
  blob.cbData = static_cast<DWORD>(bytes.size());
  blob.pbData = bytes.empty() ? &noData : const_cast<BYTE*>(bytes.data());
  return blob;
}

// Copies the system's output and releases it; `wipe` clears plain data first.
RegistryBinary TakeOutput(DATA_BLOB& out, bool wipe) {
  // The copy must come before the wipe and the release, which destroy the source.
  RegistryBinary bytes(out.pbData, out.pbData + out.cbData);
  if (wipe) SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return bytes;
}

}  // namespace

std::optional<RegistryBinary> Win32DataProtection::Protect(const RegistryBinary& plain) {
  // The blob's length is a DWORD, so a larger size would be cut short by the cast in BlobOf.
  if (plain.size() >= MAXDWORD) return std::nullopt;
  DATA_BLOB in = BlobOf(plain);
  DATA_BLOB out{};
  // With user interface forbidden, the call fails instead of showing a prompt.
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return std::nullopt;
  }
  return TakeOutput(out, false);
}

std::optional<RegistryBinary> Win32DataProtection::Unprotect(const RegistryBinary& blob) {
  // Unlike Protect, which accepts empty data, this refuses an empty blob without asking the
  // system.
  if (blob.empty() || blob.size() >= MAXDWORD) return std::nullopt;
  DATA_BLOB in = BlobOf(blob);
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
    return std::nullopt;
  }
  return TakeOutput(out, true);
}

}  // namespace dezor::win32
