/*
 * Converts between UTF-16 text and the system code page. Each direction calls the system twice,
 * first to measure and then to fill a buffer of exactly that size. The casts to wchar_t rely on
 * its being 16 bits wide on Windows, like the units of Text.
 */
#include "platform/win32/Win32AnsiText.h"

#include <windows.h>

#include <cstring>

namespace dezor::win32 {

std::optional<std::string> TextToAnsi(TextView text) {
  // The system call rejects a length of 0, so without this an empty text would look like one that
  // cannot be converted.
  if (text.empty()) return std::string();
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0,
                                         nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, bytes.data(), length, nullptr,
                      &usedDefault);
  if (usedDefault) return std::nullopt;
  return bytes;
}

bool CopyToAnsiField(TextView text, char* field, std::size_t fieldSize) {
  if (fieldSize == 0) return false;
  field[0] = '\0';
  const std::optional<std::string> bytes = TextToAnsi(text);
  // An equal size is refused too, because the terminating zero needs a byte: a field of 17 holds
  // at most 16. Bytes count here, not characters, and a character may take two in some code pages.
  if (!bytes || bytes->size() >= fieldSize) return false;
  std::memcpy(field, bytes->data(), bytes->size());
  field[bytes->size()] = '\0';
  return true;
}

Text AnsiFieldToText(const char* field, std::size_t fieldSize) {
  const std::size_t length = strnlen(field, fieldSize);
  if (length == 0) return Text();
  const int size = static_cast<int>(length);
  const int wideLength = MultiByteToWideChar(CP_ACP, 0, field, size, nullptr, 0);
  if (wideLength <= 0) return Text();
  Text text(static_cast<std::size_t>(wideLength), u'\0');
  MultiByteToWideChar(CP_ACP, 0, field, size, reinterpret_cast<wchar_t*>(text.data()), wideLength);
  return text;
}

}  // namespace dezor::win32
