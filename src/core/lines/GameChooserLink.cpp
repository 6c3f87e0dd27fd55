/*
 * Recognises a pick address by its marker text, then cuts it twice with the same splitter: at "#"
 * into items and at "=" into a key and a value. The values are written straight into the session
 * as they are read, so an address that ends early leaves the earlier texts changed.
 */
#include "core/lines/GameChooserLink.h"

#include <array>
#include <cstddef>
#include <utility>

#include "core/lines/CaseFold.h"

namespace dezor {

namespace {

// Blanks and control characters separate items too.
bool IsSpaceOrControl(char16_t c) { return c >= 1 && c <= u' '; }

}  // namespace

std::vector<Text> SplitDelimitedList(TextView text, char16_t delimiter) {
  const std::size_t nul = text.find(u'\0');
  if (nul != TextView::npos) text = text.substr(0, nul);
  std::vector<Text> items;
  std::size_t p = 0;
  const auto skipBlanks = [&] {
    while (p < text.size() && IsSpaceOrControl(text[p])) ++p;
  };
  skipBlanks();
  while (p < text.size()) {
    Text item;
    if (text[p] == u'"') {
      ++p;
      while (p < text.size()) {
        if (text[p] == u'"') {
          // A doubled quote is tested before a closing one: `"a""b"` yields a"b.
          if (p + 1 < text.size() && text[p + 1] == u'"') {
            item.push_back(u'"');
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item.push_back(text[p++]);
      }
    } else {
      const std::size_t start = p;
      while (p < text.size() && !IsSpaceOrControl(text[p]) && text[p] != delimiter) ++p;
      item.assign(text.substr(start, p - start));
    }
    // An empty item arises here between two delimiters: "a##b" gives "a", "" and "b".
    items.push_back(std::move(item));
    skipBlanks();
    if (p < text.size() && text[p] == delimiter) {
      // The loop ends after this delimiter, so the empty last item must be added now.
      if (p + 1 == text.size()) items.emplace_back();
      ++p;
      skipBlanks();
    }
  }
  return items;
}

GamePick GameChooserLink(TextView address, Session& session) {
  if (!ContainsIgnoringCase(address, u"WebGameJqId")) return GamePick::kNotAPick;
  const std::vector<Text> items = SplitDelimitedList(address, u'#');
  const std::array<Text*, 4> targets = {&session.ChosenRouteName, &session.ChosenGameName,
                                        &session.ChosenGameArea, &session.ChosenGameServer};
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // Item 0 is the part before the first "#", so target i reads item i + 1.
    if (i + 1 >= items.size()) return GamePick::kIncomplete;
    const std::vector<Text> pieces = SplitDelimitedList(items[i + 1], u'=');
    // "route=" still gives two pieces, the second empty, and so stores an empty text.
    if (pieces.size() < 2) return GamePick::kIncomplete;
    *targets[i] = pieces[1];
  }
  return GamePick::kComplete;
}

}  // namespace dezor
