#pragma once
// Conversion between UTF-8, in which the server keeps its texts, and CP936 (GBK),
// the ANSI code page of Chinese Windows in which the client reads every answer.
#include <optional>
#include <string>
#include <string_view>

namespace dezor::refserver {

// `utf8` in CP936. A character that CP936 cannot encode, and a malformed UTF-8
// sequence, become "?" so that an answer is always sent.
std::string Utf8ToGbk(std::string_view utf8);

// `gbk` decoded to UTF-8; std::nullopt when the bytes are not valid CP936.
std::optional<std::string> GbkToUtf8(std::string_view gbk);

// The characters of `utf8` that CP936 cannot encode, in order, as UTF-8; empty
// when all of them can be encoded.
std::string CharactersOutsideGbk(std::string_view utf8);

bool IsValidUtf8(std::string_view bytes);

}  // namespace dezor::refserver
