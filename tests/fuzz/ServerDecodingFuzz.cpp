// The decoders of the server's encoded fields: Base64DecodeText,
// DecodeServerField and DecodeServerCredential on any text, and each of them
// against the reference server's encoder of its field.
#include <algorithm>

#include "FuzzSupport.h"
#include "core/base/Base64.h"
#include "core/base/ServerDecoding.h"
#include "refserver/ServerEncoding.h"

namespace {

using namespace dezor;

// Base64DecodeText's length: up to two trailing "=" dropped, three bytes for
// each group of four, one or two more for a tail of two or three characters.
std::size_t DecodedLength(TextView text) {
  std::size_t length = text.size();
  for (int i = 0; i < 2 && length > 0 && text[length - 1] == u'='; ++i) --length;
  const std::size_t tail = length % 4;
  return length / 4 * 3 + (tail >= 2 ? tail - 1 : 0);
}

// Decoded text is one character per byte.
bool AllBytes(TextView text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0xFF; });
}

Text Ascii(const std::string& encoded) { return Text(encoded.begin(), encoded.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  const Text text = fuzz::FuzzText(bytes);

  const Text decoded = Base64DecodeText(text);
  FUZZ_ASSERT(decoded.size() == DecodedLength(text));
  FUZZ_ASSERT(AllBytes(decoded));
  FUZZ_ASSERT(AllBytes(DecodeServerField(text)));
  FUZZ_ASSERT(AllBytes(DecodeServerCredential(text)));

  // What the server encodes from the input's bytes decodes to those bytes.
  const Text original = BytesToText(bytes);
  FUZZ_ASSERT(Base64DecodeText(Ascii(refserver::Base64Encode(bytes, true))) == original);
  FUZZ_ASSERT(Base64DecodeText(Ascii(refserver::Base64Encode(bytes, false))) == original);
  FUZZ_ASSERT(DecodeServerField(Ascii(refserver::EncodeServerField(bytes))) == original);
  FUZZ_ASSERT(DecodeServerCredential(Ascii(refserver::EncodeServerCredential(bytes))) == original);
  FUZZ_ASSERT(Base64DecodeText(Base64DecodeText(Ascii(refserver::EncodeTwice(bytes)))) == original);
  return 0;
}
