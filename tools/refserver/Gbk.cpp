#include "refserver/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "platform/native/IconvHandle.h"

namespace dezor::refserver {

namespace {

constexpr char kGbk[] = "CP936";

// Length of the UTF-8 sequence that starts with `lead`; 1 for a stray byte.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (!cd_) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }

  // Converts as much of `input` as it can and appends it to `out`. Returns the
  // number of input bytes consumed; stops at the first invalid or incomplete
  // sequence.
  std::size_t Convert(std::string_view input, std::string& out) {
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
      // Room for the rest at once (GBK and UTF-8 take at most twice the bytes
      // of each other): one call converts a page, however long.
      const std::size_t start = out.size();
      out.resize(start + 2 * inLeft + 8);
      char* outPtr = out.data() + start;
      std::size_t outLeft = out.size() - start;
      const std::size_t result = iconv(cd_.get(), &in, &inLeft, &outPtr, &outLeft);
      out.resize(static_cast<std::size_t>(outPtr - out.data()));
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    iconv(cd_.get(), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return input.size() - inLeft;
  }

 private:
  native::UniqueIconv cd_;
};

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  Converter converter(kGbk, "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t used = converter.Convert(utf8, out);
    utf8.remove_prefix(used);
    if (utf8.empty()) break;
    out.push_back('?');
    const std::size_t skip = Utf8SequenceLength(static_cast<unsigned char>(utf8.front()));
    utf8.remove_prefix(skip < utf8.size() ? skip : utf8.size());
  }
  return out;
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  Converter converter("UTF-8", kGbk);
  std::string out;
  out.reserve(gbk.size() * 3 / 2);
  if (converter.Convert(gbk, out) != gbk.size()) return std::nullopt;
  return out;
}

std::string CharactersOutsideGbk(std::string_view utf8) {
  Converter converter(kGbk, "UTF-8");
  std::string missing;
  std::string ignored;
  while (!utf8.empty()) {
    utf8.remove_prefix(converter.Convert(utf8, ignored));
    if (utf8.empty()) break;
    std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8.front()));
    if (length > utf8.size()) length = utf8.size();
    missing.append(utf8.substr(0, length));
    utf8.remove_prefix(length);
  }
  return missing;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

}  // namespace dezor::refserver
