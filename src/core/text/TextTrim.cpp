/*
 * Moves two indexes inward past the blanks; a text of blanks alone comes out empty.
 */
#include "core/text/TextTrim.h"

namespace dezor {

Text Trim(TextView text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  return Text(text.substr(begin, end - begin));
}

}  // namespace dezor
