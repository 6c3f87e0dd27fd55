/*
 * Builds a new text in one pass over the old one, copying what is kept.
 */
#include "core/base/TextReplace.h"

namespace dezor {

Text ReplaceAll(TextView text, TextView oldText, TextView newText) {
  // An empty pattern matches without moving `start` forward, so the loop below would not end.
  if (oldText.empty()) return Text(text);
  Text result;
  result.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t found = text.find(oldText); found != TextView::npos;
       found = text.find(oldText, start)) {
    result.append(text.substr(start, found - start));
    result.append(newText);
    // The search goes on behind the match in the source, so inserted text is not searched again.
    start = found + oldText.size();
  }
  result.append(text.substr(start));
  return result;
}

Text RemoveSpaces(TextView text) {
  Text result;
  result.reserve(text.size());
  for (char16_t c : text) {
    if (c != u' ') result.push_back(c);
  }
  return result;
}

}  // namespace dezor
