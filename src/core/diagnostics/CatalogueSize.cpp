/*
 * Sums the entries over all sections and words both counts, each with its own singular or plural.
 */
#include "core/diagnostics/CatalogueSize.h"

#include <string>

namespace dezor {

namespace {

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

Text CatalogueSize(const std::shared_ptr<const IniDocument>& catalogue) {
  // Only a list without sections is "empty"; one section without entries reads "1 section, 0
  // entries".
  if (!catalogue || catalogue->Sections().empty()) return u"empty";
  std::size_t entries = 0;
  for (const IniDocument::Section& section : catalogue->Sections()) entries += section.entries.size();
  return Utf8ToText(Count(catalogue->Sections().size(), "section", "sections") + ", " +
                    Count(entries, "entry", "entries"));
}

}  // namespace dezor
