#pragma once
// ToTraditional / ToSimplified: character-for-character Chinese conversion that keeps
// a text's length, position by position.
//
// The system's locale mapping is used when it works: it is probed once, at
// construction, with characters it must convert. Otherwise, and for any call in which
// the system fails or returns a text of another length, the built-in Unihan table is
// used. Characters without a counterpart (Latin letters, digits, punctuation, most
// Chinese characters shared by both scripts) stay as they are.
#include "core/base/Text.h"
#include "core/ports/LocaleMapPort.h"

namespace dezor {

class ChineseConverter {
 public:
  // Built-in table only.
  ChineseConverter() = default;
  // `system` may be null; when not, it must outlive the converter.
  explicit ChineseConverter(LocaleMapPort* system);

  Text ToTraditional(TextView text) const;
  Text ToSimplified(TextView text) const;

  // Whether the system mapping passed its probe for the direction.
  bool UsesSystemToTraditional() const { return systemToTraditional_ != nullptr; }
  bool UsesSystemToSimplified() const { return systemToSimplified_ != nullptr; }

  // The built-in table alone.
  static Text TableToTraditional(TextView text);
  static Text TableToSimplified(TextView text);

 private:
  LocaleMapPort* systemToTraditional_ = nullptr;
  LocaleMapPort* systemToSimplified_ = nullptr;
};

}  // namespace dezor
