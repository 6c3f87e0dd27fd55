#pragma once
// The server's side of the obfuscated fields: encoders that the client's
// DecodeServerField, DecodeServerCredential and double Base64 decoding invert.
// Inputs and outputs are byte strings (the fields carry ASCII).
#include <string>
#include <string_view>

namespace dezor::refserver {

// Standard Base64 (A-Z, a-z, 0-9, "+", "/"), with or without "=" padding.
std::string Base64Encode(std::string_view bytes, bool pad = true);

// A line address as the catalogue carries it. Three rounds of Base64 without
// padding, each followed by undoing the block swap that the client applies
// before its matching decode (4-, 7- and then 5-character blocks).
std::string EncodeServerField(std::string_view address);

// An issued dial password as the connection check carries it: the inverse of
// the client's four plain decodes and four swap-and-decode rounds. The 8
// characters that the client drops are a fixed filler.
std::string EncodeServerCredential(std::string_view password);

// An issued dial user name: Base64 applied twice.
std::string EncodeTwice(std::string_view userName);

}  // namespace dezor::refserver
