// The line catalogue as the client reads a received list: the INI reading
// (and the strict reading of hand-written files), each area's listing into
// line records with their decoded server addresses, and the line tree of an
// area sorted by each column.
#include <algorithm>
#include <set>

#include "FuzzSupport.h"
#include "core/l10n/ChineseConverter.h"
#include "core/l10n/Localizer.h"
#include "core/lines/LineCatalogue.h"
#include "core/lines/LineTree.h"
#include "core/protocol/ListDownloads.h"
#include "platform/sim/ScriptedHttp.h"

namespace {

using namespace dezor;

// Areas listed per input; a list with more areas takes no other path.
constexpr std::size_t kAreasListed = 8;

bool Trimmed(TextView text) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  return text.empty() || (!blank(text.front()) && !blank(text.back()));
}

// Names and values come trimmed, entry names hold no "=", and every section
// and entry keeps the number of its line, in document order.
void CheckDocument(const IniDocument& document) {
  std::size_t lastLine = 0;
  for (const IniDocument::Section& section : document.Sections()) {
    FUZZ_ASSERT(Trimmed(section.name));
    FUZZ_ASSERT(section.line > lastLine);
    lastLine = section.line;
    for (const IniDocument::Entry& entry : section.entries) {
      FUZZ_ASSERT(Trimmed(entry.name) && Trimmed(entry.value));
      FUZZ_ASSERT(entry.name.find(u'=') == Text::npos);
      FUZZ_ASSERT(entry.line > lastLine);
      lastLine = entry.line;
    }
  }
}

bool SameSections(const IniDocument& a, const IniDocument& b) {
  const auto& x = a.Sections();
  const auto& y = b.Sections();
  return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& s, const auto& t) {
    return s.name == t.name && s.line == t.line &&
           std::equal(s.entries.begin(), s.entries.end(), t.entries.begin(), t.entries.end(),
                      [](const auto& e, const auto& f) {
                        return e.name == f.name && e.value == f.value && e.line == f.line;
                      });
  });
}

void CheckListing(const IniDocument& catalogue, const IniDocument::Section& area,
                  const Localizer& localizer) {
  const LineListing listing = ListAreaLines(&catalogue, area.name, localizer);
  // A repeated area name (letter case ignored) lists the first area of it.
  FUZZ_ASSERT(listing.rows.size() <= catalogue.FindSection(area.name)->entries.size());
  if (listing.malformed) FUZZ_ASSERT(!ParseModeTwoFlag(listing.malformed->flag));
  for (const ps& row : listing.rows) {
    FUZZ_ASSERT(row.delay == u"NA" && row.losttimes == 0);
    FUZZ_ASSERT(std::all_of(row.ip.begin(), row.ip.end(), [](char16_t c) { return c <= 0xFF; }));
  }

  // A name filter keeps only the lines whose name holds it.
  if (!listing.rows.empty() && !listing.rows.front().name.empty()) {
    const Text filter = listing.rows.front().name.substr(0, 1);
    for (const ps& row : ListAreaLines(&catalogue, area.name, localizer, filter).rows) {
      FUZZ_ASSERT(row.name.find(filter) != Text::npos);
    }
  }

  // The tree keeps its rows through every sort and orders them by the column.
  LineTree tree;
  std::set<LineNodeId> ids;
  for (const ps& row : listing.rows) ids.insert(tree.Append(row));
  for (const LineTreeColumn column : {LineTreeColumn::Name, LineTreeColumn::OnlineRate,
                                      LineTreeColumn::ModeTwo, LineTreeColumn::Delay}) {
    for (int click = 0; click < 2; ++click) {
      tree.HeaderClick(column);
      FUZZ_ASSERT(tree.Size() == ids.size());
      std::set<LineNodeId> sorted;
      for (const LineTree::Row& row : tree.Rows()) sorted.insert(row.id);
      FUZZ_ASSERT(sorted == ids);
      if (column == LineTreeColumn::Delay) continue;
      const bool ascending = tree.Sort().direction == SortDirection::Ascending;
      for (std::size_t i = 1; i < tree.Size(); ++i) {
        const Text& before = LineTreeCellText(tree.At(i - 1).record, column);
        const Text& after = LineTreeCellText(tree.At(i).record, column);
        FUZZ_ASSERT(ascending ? before <= after : before >= after);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text body = fuzz::FuzzText(fuzz::Bytes(data, size));
  const std::shared_ptr<const IniDocument> catalogue = ParseCatalogue(body);
  CheckDocument(*catalogue);
  FUZZ_ASSERT(AreaNames(catalogue.get()).size() == catalogue->Sections().size());

  // A document that reads without error by the strict rules reads the same by
  // the catalogue's.
  const IniParse strict = IniDocument::Parse(body, IniSyntax{.strict = true});
  CheckDocument(strict.document);
  if (!strict.error) FUZZ_ASSERT(SameSections(strict.document, *catalogue));

  Session session;
  session.UiLanguage = static_cast<int>(size % 4);
  ChineseConverter converter;
  const Localizer localizer(session, converter);
  const auto& areas = catalogue->Sections();
  for (std::size_t i = 0; i < areas.size() && i < kAreasListed; ++i) {
    CheckListing(*catalogue, areas[i], localizer);
  }

  // The download makes any body, also an empty one, the session's catalogue.
  sim::ScriptedHttp http;
  http.Enqueue(sim::ScriptedHttp::Body(body));
  FUZZ_ASSERT(DownloadLineCatalogue(http, session) == !body.empty());
  FUZZ_ASSERT(session.LineCatalogue && SameSections(*session.LineCatalogue, *catalogue));
  return 0;
}
