#pragma once
// Name=value pairs of a query string or an application/x-www-form-urlencoded
// body, in the order sent.
#include <string>
#include <string_view>
#include <vector>

namespace dezor::refserver {

struct FormField {
  std::string name;   // UTF-8
  std::string value;  // UTF-8
};
using FormFieldList = std::vector<FormField>;

// Splits `encoded` at "&" (empty pieces, such as the one between "&&", are
// skipped), each piece at its first "=", and decodes "+" and "%XX". Decoded
// bytes that are not UTF-8 are read as CP936, the other encoding a Windows
// client may send.
FormFieldList ParseUrlEncoded(std::string_view encoded);

// "%XX" decoded (and "+" as a space when `plusIsSpace`); malformed escapes stay.
std::string PercentDecode(std::string_view text, bool plusIsSpace);

// The value of the first field named `name` (exact match); empty when absent.
std::string FieldValue(const FormFieldList& fields, std::string_view name);

// Bytes as UTF-8: kept when they are UTF-8, else read as CP936, else each byte
// as the character of the same code.
std::string BytesToUtf8(std::string_view bytes);

}  // namespace dezor::refserver
