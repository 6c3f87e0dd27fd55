/*
 * Reads, writes, creates and deletes registry keys and values through the wide Win32 registry
 * functions. OpenKey opens existing keys for the other methods, while CreateKey goes to the system
 * directly; both combine the root, the path and the view flag, and a UniqueRegistryKey owns the
 * handle. Nothing is kept between calls, so each one sees the registry as it is at that moment.
 * Failures come back as false or, from ReadValue, as a RegistryRead without keyOpened.
 */
#include "platform/win32/Win32Registry.h"

#include <windows.h>

#include <vector>

#include "platform/win32/Win32Handles.h"

namespace dezor::win32 {

namespace {

HKEY RootHandle(RegistryRoot root) {
  return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// With 0 the system picks the view that matches the process: 64-bit keys for a 64-bit program,
// 32-bit keys for a 32-bit one.
REGSAM ViewFlag(RegistryView view) { return view == RegistryView::Wow32 ? KEY_WOW64_32KEY : 0; }

// Both character types are 16 bits wide on Windows, so no copy is made. The pointer lives only as
// long as `text`, which is why callers first turn a TextView into a named Text.
const wchar_t* Wide(const Text& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The key opened with `access`; owns nothing when it cannot be opened.
UniqueRegistryKey OpenKey(const RegistryKey& key, REGSAM access) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(RootHandle(key.root), Wide(key.path), 0, access | ViewFlag(key.view),
                    &handle) != ERROR_SUCCESS) {
    return UniqueRegistryKey();
  }
  return UniqueRegistryKey(handle);
}

// A string as stored: UTF-16 up to the first terminator, or the whole data when
// there is none; an odd last byte is ignored.
Text StringFromData(const std::vector<BYTE>& data) {
  Text text;
  text.reserve(data.size() / 2);
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    // The low byte comes first: the bytes 41 00 give 0x0041, the letter A.
    const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

}  // namespace

bool Win32Registry::KeyExists(const RegistryKey& key) {
  // Also false for a key that exists but may not be opened for querying values.
  return static_cast<bool>(OpenKey(key, KEY_QUERY_VALUE));
}

// An existing key is opened and counts as success; missing parent keys are created on the way.
bool Win32Registry::CreateKey(const RegistryKey& key) {
  HKEY handle = nullptr;
  const LONG status =
      RegCreateKeyExW(RootHandle(key.root), Wide(key.path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_QUERY_VALUE | ViewFlag(key.view), nullptr, &handle, nullptr);
  if (status != ERROR_SUCCESS) return false;
  const UniqueRegistryKey created(handle);
  return true;
}

RegistryRead Win32Registry::ReadValue(const RegistryKey& key, TextView name) {
  RegistryRead read;
  const UniqueRegistryKey open = OpenKey(key, KEY_QUERY_VALUE);
  if (!open) return read;
  const Text valueName(name);

  // The value may change between the size query and the read; ask again then.
  DWORD type = 0;
  DWORD size = 0;
  LONG status = RegQueryValueExW(open.get(), Wide(valueName), nullptr, &type, nullptr, &size);
  std::vector<BYTE> data;
  // A size of 0 skips the loop, so an empty string or binary value still reads as present. After
  // four reads that were all too small, the status becomes an error and the value counts as
  // unreadable.
  for (int attempt = 0; status == ERROR_SUCCESS && size > 0; ++attempt) {
    if (attempt == 4) {
      status = ERROR_MORE_DATA;
      break;
    }
    data.resize(size);
    DWORD got = size;
    status = RegQueryValueExW(open.get(), Wide(valueName), nullptr, &type, data.data(), &got);
    if (status == ERROR_SUCCESS) {
      data.resize(got);
      break;
    }
    if (status == ERROR_MORE_DATA) {
      // Without a larger size reported, doubling still makes progress: 100 becomes 200.
      size = got > size ? got : size * 2;
      status = ERROR_SUCCESS;
    }
  }
  if (status == ERROR_FILE_NOT_FOUND) {
    read.keyOpened = true;
    return read;
  }
  if (status != ERROR_SUCCESS) return read;  // the value cannot be read

  read.keyOpened = true;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      read.value = StringFromData(data);
      break;
    case REG_DWORD:
      // Little-endian: 01 02 00 00 gives 0x201, or 513. The top byte is widened first so that its
      // shift cannot reach an int's sign bit.
      if (data.size() == 4) {
        read.value = static_cast<std::uint32_t>(data[0] | (data[1] << 8) | (data[2] << 16) |
                                                (static_cast<std::uint32_t>(data[3]) << 24));
      } else {
        read.unsupportedType = true;
      }
      break;
    case REG_BINARY:
      read.value = RegistryBinary(data.begin(), data.end());
      break;
    default:
      read.unsupportedType = true;
      break;
  }
  return read;
}

bool Win32Registry::WriteValue(const RegistryKey& key, TextView name, const RegistryValue& value) {
  const UniqueRegistryKey open = OpenKey(key, KEY_SET_VALUE);
  if (!open) return false;
  const Text valueName(name);
  LONG status = ERROR_INVALID_DATA;
  if (const auto* text = std::get_if<Text>(&value)) {
    // Keeps the byte count within a DWORD: the longest text let through takes 0xFFFFFFFE bytes
    // with its terminator.
    if (text->size() >= MAXDWORD / 2) return false;
    // The stored string includes its terminator.
    const auto bytes = static_cast<DWORD>((text->size() + 1) * sizeof(char16_t));
    status = RegSetValueExW(open.get(), Wide(valueName), 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(text->c_str()), bytes);
  } else if (const auto* number = std::get_if<std::uint32_t>(&value)) {
    const DWORD dword = *number;
    status = RegSetValueExW(open.get(), Wide(valueName), 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&dword), sizeof(dword));
  } else {
    const auto& bytes = std::get<RegistryBinary>(value);
    if (bytes.size() >= MAXDWORD) return false;
    // An empty container's data() may be null, so a zero-length write points at a real byte
    // instead.
    static const BYTE kNoData = 0;
    status =
        RegSetValueExW(open.get(), Wide(valueName), 0, REG_BINARY,
                       bytes.empty() ? &kNoData : bytes.data(), static_cast<DWORD>(bytes.size()));
  }
  return status == ERROR_SUCCESS;
}

bool Win32Registry::DeleteValue(const RegistryKey& key, TextView name) {
  const UniqueRegistryKey open = OpenKey(key, KEY_SET_VALUE);
  if (!open) return false;
  const Text valueName(name);
  // False as well when the key holds no value of that name.
  return RegDeleteValueW(open.get(), Wide(valueName)) == ERROR_SUCCESS;
}

}  // namespace dezor::win32
