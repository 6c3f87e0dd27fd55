/*
 * Collects one entry's settings and writes them in two separate calls, properties and credentials,
 * each passing its number through Result.
 */
#include "core/vpn/RasEntryEditor.h"

namespace dezor {

void RasEntryEditor::PPPDefault() {
  Properties = RasEntryProperties{};
  // A previous attempt's credentials never reach the next entry.
  UserName.clear();
  Password.clear();
}

std::uint32_t RasEntryEditor::PutAllEntryProps(TextView entryName) {
  return Result(ras_.SetEntryProperties(entryName, Properties));
}

std::uint32_t RasEntryEditor::PutDialProps(TextView entryName) {
  return Result(ras_.SetEntryDialParams(entryName, RasDialCredentials{UserName, Password, Text()}));
}

std::uint32_t RasEntryEditor::Result(std::uint32_t result) {
  // Success clears the text, so read a failure's text before the next write.
  statusStr_ = result == 0 ? Text() : ras_.ErrorText(result);
  return result;
}

}  // namespace dezor
