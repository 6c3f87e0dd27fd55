/*
 * Converts text between the Chinese scripts by calling the system mapping twice, first for the
 * length and then for the characters. Both public methods share MapText and differ only in the
 * flag they pass.
 */
#include "platform/win32/Win32LocaleMap.h"

#include <windows.h>

#include <climits>

namespace dezor::win32 {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::optional<Text> MapText(TextView text, DWORD flags) {
  // The system call rejects a length of zero, so empty text is answered here as a success.
  if (text.empty()) return Text();
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const auto source = reinterpret_cast<LPCWSTR>(text.data());
  const int sourceLength = static_cast<int>(text.size());
  // Passing the length explicitly keeps the terminator out of the count and lets text without one
  // be mapped.
  const int needed = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, source, sourceLength,
                                   nullptr, 0, nullptr, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  Text mapped(static_cast<std::size_t>(needed), u'\0');
  const int written = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, source, sourceLength,
                                    reinterpret_cast<LPWSTR>(mapped.data()), needed, nullptr,
                                    nullptr, 0);
  if (written <= 0) return std::nullopt;
  mapped.resize(static_cast<std::size_t>(written));
  return mapped;
}

}  // namespace

std::optional<Text> Win32LocaleMap::MapToTraditional(TextView text) {
  return MapText(text, LCMAP_TRADITIONAL_CHINESE);
}

std::optional<Text> Win32LocaleMap::MapToSimplified(TextView text) {
  return MapText(text, LCMAP_SIMPLIFIED_CHINESE);
}

}  // namespace dezor::win32
