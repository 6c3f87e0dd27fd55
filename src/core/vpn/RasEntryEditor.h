#pragma once
// The entry writer: holds the properties and dial credentials of one phonebook
// entry and writes them into the all-users phonebook.
#include <cstdint>

#include "core/base/Text.h"
#include "core/ports/RasPort.h"

namespace dezor {

class RasEntryEditor {
 public:
  // `ras` must outlive the editor.
  explicit RasEntryEditor(RasPort& ras) : ras_(ras) {}

  // The entry's properties (see RasEntrySettings.h for what the engine sets).
  RasEntryProperties Properties;
  // The dial credentials PutDialProps stores with the entry.
  Text UserName;
  Text Password;

  // Resets every property to the PPP defaults and clears the credentials.
  void PPPDefault();
  // Writes (creates or overwrites) the entry with `Properties`.
  std::uint32_t PutAllEntryProps(TextView entryName);
  // Stores `UserName` and `Password` as the entry's saved dial credentials.
  std::uint32_t PutDialProps(TextView entryName);
  // The system's text of the last failure.
  const Text& StatusStr() const { return statusStr_; }

 private:
  std::uint32_t Result(std::uint32_t result);

  RasPort& ras_;
  Text statusStr_;
};

}  // namespace dezor
