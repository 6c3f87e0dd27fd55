#include "platform/native/CodePageDecoder.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/native/IconvHandle.h"

namespace dezor::native {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendUtf16Le(Text& out, const char* data, std::size_t bytes) {
  for (std::size_t i = 0; i + 1 < bytes; i += 2) {
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                        (static_cast<unsigned char>(data[i + 1]) << 8)));
  }
}

}  // namespace

Text DecodeCodePage(std::string_view bytes, const std::string& codePage) {
  const UniqueIconv converter(iconv_open("UTF-16LE", codePage.c_str()));
  if (!converter) return BytesToText(bytes);

  Text out;
  out.reserve(bytes.size());
  char* in = const_cast<char*>(bytes.data());  // iconv does not write through it
  std::size_t inLeft = bytes.size();
  // Room for the rest at once (UTF-16 takes at most two bytes for each byte of
  // a code page): one call decodes a page, however long.
  std::string buffer;
  while (inLeft > 0) {
    buffer.resize(2 * inLeft + 8);
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    AppendUtf16Le(out, buffer.data(), buffer.size() - outLeft);
    if (result != static_cast<std::size_t>(-1)) break;
    if (error == E2BIG) continue;
    out.push_back(kReplacement);
    if (error == EINVAL) break;  // the last character is incomplete
    // EILSEQ (or anything else): skip the offending byte and go on.
    ++in;
    --inLeft;
  }
  return out;
}

}  // namespace dezor::native
