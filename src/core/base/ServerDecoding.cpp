#include "core/base/ServerDecoding.h"

#include <algorithm>

#include "core/base/Base64.h"

namespace dezor {

namespace {

// Characters k+1..2k, then 1..k, then the rest. Blocks that reach past the end of the
// text are shortened or empty, so a text of at most k characters comes back unchanged.
Text SwapLeadingBlocks(TextView text, std::size_t k) {
  const TextView first = text.substr(0, std::min(k, text.size()));
  const TextView second = text.substr(first.size(), std::min(k, text.size() - first.size()));
  const TextView rest = text.substr(first.size() + second.size());
  Text swapped;
  swapped.reserve(text.size());
  swapped.append(second).append(first).append(rest);
  return swapped;
}

TextView DropLeading(TextView text, std::size_t count) {
  return text.substr(std::min(count, text.size()));
}

}  // namespace

Text DecodeServerField(TextView text) {
  Text t = Base64DecodeText(SwapLeadingBlocks(text, 5));
  t = Base64DecodeText(SwapLeadingBlocks(t, 7));
  return Base64DecodeText(SwapLeadingBlocks(t, 4));
}

Text DecodeServerCredential(TextView text) {
  Text t(text);
  for (int round = 0; round < 4; ++round) t = Base64DecodeText(t);
  t = Base64DecodeText(SwapLeadingBlocks(t, 6));
  t = Base64DecodeText(SwapLeadingBlocks(t, 5));
  t = Base64DecodeText(SwapLeadingBlocks(DropLeading(t, 8), 6));
  return Base64DecodeText(SwapLeadingBlocks(t, 3));
}

}  // namespace dezor
