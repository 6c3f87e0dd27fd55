/*
 * Feeds short literal texts to the INI reader and compares the section names, entry names and
 * values that come back. A document built with the plain constructor skips lines it cannot use,
 * while Parse takes a syntax and returns the document together with an optional error. Some tests
 * read one text under both sets of rules, so their expectations show where the two differ. No
 * state is shared between tests, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/TextReplace.h"
#include "core/lines/IniDocument.h"

namespace dezor {
namespace {

using Names = std::vector<Text>;
using namespace std::string_literals;

TEST(IniDocumentTest, EveryLineEndVariantReadsTheSameDocument) {
  const Text lf = u"[华东电信]\n上海01 = a,1%,1,2\n\n[Overseas]\nTokyo=b,2%,0,1\n";
  struct Case {
    const char* name;
    Text text;
  };
  // In the mixed text, "\r\r" is a line end followed by a blank line, so the next header still
  // starts a line. A byte-order mark that was kept would stand before the first "[" and hide that
  // header.
  const Case cases[] = {
      {"LF", lf},
      {"CR LF", ReplaceAll(lf, u"\n", u"\r\n")},
      {"CR", ReplaceAll(lf, u"\n", u"\r")},
      {"mixed, no final line end", u"[华东电信]\r\n上海01 = a,1%,1,2\r\r[Overseas]\nTokyo=b,2%,0,1"},
      {"byte-order mark", u"\uFEFF" + lf},
  };
  for (const Case& c : cases) {
    const IniDocument doc(c.text);
    EXPECT_EQ(doc.SectionNames(), (Names{u"华东电信", u"Overseas"})) << c.name;
    EXPECT_EQ(doc.EntryNames(u"华东电信"), (Names{u"上海01"})) << c.name;
    EXPECT_EQ(doc.Value(u"华东电信", u"上海01"), u"a,1%,1,2") << c.name;
    EXPECT_EQ(doc.Value(u"Overseas", u"Tokyo"), u"b,2%,0,1") << c.name;
  }
}

TEST(IniDocumentTest, BlanksCommentsAndStrayLinesAreIgnored) {
  // Only the first equals sign splits a line, so "value, with = sign" stays whole. "[unclosed"
  // opens no section, which is why the two entries after it still belong to "Area One".
  const IniDocument doc(
      u"orphan = before any section\n"
      u"; a comment\n"
      u"  [  Area One  ]  \n"
      u"\t  ; an indented comment\n"
      u"   \n"
      u"  line A  =   value, with = sign  \n"
      u"no equals sign here\n"
      u"[unclosed\n"
      u"empty =\n"
      u"= nameless\n"
      u"[]\n"
      u"x = in the section without a name\n");
  EXPECT_EQ(doc.SectionNames(), (Names{u"Area One", u""}));
  EXPECT_EQ(doc.EntryNames(u"Area One"), (Names{u"line A", u"empty", u""}));
  EXPECT_EQ(doc.Value(u"Area One", u"line A"), u"value, with = sign");
  // An entry without a value and a missing entry both read as empty text; the list of names above
  // is what proves this one exists.
  EXPECT_EQ(doc.Value(u"Area One", u"empty"), u"");
  EXPECT_EQ(doc.Value(u"Area One", u""), u"nameless");
  EXPECT_EQ(doc.Value(u"", u"x"), u"in the section without a name");
  EXPECT_EQ(doc.Value(u"Area One", u"orphan"), u"");
}

TEST(IniDocumentTest, NamesMatchWithoutLetterCaseAndTheFirstMatchWins) {
  const IniDocument doc(
      u"[Overseas]\nTokyo = first\ntokyo = second\nÉcole = accented\n"
      u"[OVERSEAS]\nOsaka = in the repeated section\n"
      u"[ＡＢＣ]\nЛиния = cyrillic\n");
  // Repeats stay in the lists with their own spelling; only a lookup by name stops at the first
  // match.
  EXPECT_EQ(doc.SectionNames(), (Names{u"Overseas", u"OVERSEAS", u"ＡＢＣ"}));
  EXPECT_EQ(doc.EntryNames(u"overseas"), (Names{u"Tokyo", u"tokyo", u"École"}));
  struct Case {
    Text section;
    Text name;
    Text value;
  };
  // Case is ignored beyond ASCII too: accented Latin, Cyrillic and full-width letters each have a
  // row.
  const Case cases[] = {
      {u"OVERSEAS", u"TOKYO", u"first"},
      {u"overseas", u"tokyo", u"first"},
      {u"Overseas", u"éCOLE", u"accented"},
      {u"Overseas", u"Osaka", u""},  // the repeated section is never reached
      {u"ａｂｃ", u"линия", u"cyrillic"},
      {u"Overseas ", u"Tokyo", u""},  // names are compared whole
      {u"Nowhere", u"Tokyo", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doc.Value(c.section, c.name), c.value)
        << TextToUtf8(c.section) << " / " << TextToUtf8(c.name);
  }
}

TEST(IniDocumentTest, EmptySectionsAndUnknownSectionsListNoEntries) {
  const IniDocument doc(u"[Empty]\n[Full]\na=1\n");
  EXPECT_EQ(doc.SectionNames(), (Names{u"Empty", u"Full"}));
  EXPECT_TRUE(doc.EntryNames(u"Empty").empty());
  EXPECT_TRUE(doc.EntryNames(u"Missing").empty());
  // A null result marks an unknown section, which the empty list from EntryNames cannot tell from
  // an empty one.
  EXPECT_EQ(doc.FindSection(u"Missing"), nullptr);
  EXPECT_TRUE(IniDocument(u"").SectionNames().empty());
}

TEST(IniDocumentTest, DamagedTextParsesWithoutFailing) {
  struct Case {
    const char* name;
    Text text;
    Names sections;
  };
  // "[[]]" gives the name "[]", so the name runs to the last bracket. The NUL row needs the s
  // suffix: without it the text would be measured up to its first NUL and come out empty.
  const Case cases[] = {
      {"lone bracket", u"[", {}},
      {"closing bracket", u"]", {}},
      {"nested brackets", u"[[]]", {u"[]"}},
      {"lone equals sign", u"=", {}},
      {"only line ends", u"\r\n\r\n\r", {}},
      {"NUL characters", u"\0\n[a\0b]\nk\0=v"s, {u"a\0b"s}},
      {"unpaired surrogates", u"[\xD800]\n\xDC00=\xFFFF", {u"\xD800"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IniDocument(c.text).SectionNames(), c.sections) << c.name;
  }
  // The lookup uses capitals, so the caseless comparison has to hold over all 100000 characters.
  const IniDocument huge(u"[a]\n" + Text(100000, u'x') + u"=" + Text(100000, u'y'));
  EXPECT_EQ(huge.Value(u"A", Text(100000, u'X')), Text(100000, u'y'));
}

// The opposite of the default rules on three points: a malformed line is an error, "#" starts a
// comment, and entries before the first header are kept under an empty section name.
IniSyntax DataFileSyntax() {
  IniSyntax syntax;
  syntax.strict = true;
  syntax.hashComments = true;
  syntax.leadingEntriesInUnnamedSection = true;
  return syntax;
}

TEST(IniDocumentTest, StrictSyntaxReportsTheFirstMalformedLine) {
  struct Case {
    const char* name;
    Text text;
    std::size_t line;
    Text message;
    Names sectionsBefore;  // what was read up to the error
  };
  const Text noEquals = u"expected key = value";
  const Text unclosed = u"section header without \"]\"";
  const Case cases[] = {
      {"line without =", u"[a]\nk = v\nno equals sign\n[b]\n", 3, noEquals, {u"a"}},
      {"unclosed header", u"[a]\n[b\nk=v\n", 2, unclosed, {u"a"}},
      {"unclosed header with =", u"[a=b\n", 1, unclosed, {}},
      {"lone bracket", u"[", 1, unclosed, {}},
      {"closing bracket only", u"]", 1, noEquals, {}},
      {"after comments, CR LF", u"; c\r\n# c\r\n\r\n[a]\r\nbad\r\n", 5, noEquals, {u"a"}},
      {"CR line ends", u"[a]\rk=v\r\rbad", 4, noEquals, {u"a"}},
  };
  for (const Case& c : cases) {
    const IniParse parse = IniDocument::Parse(c.text, DataFileSyntax());
    // Has to be an ASSERT, since the checks below dereference the error.
    ASSERT_TRUE(parse.error.has_value()) << c.name;
    EXPECT_EQ(parse.error->line, c.line) << c.name;
    EXPECT_EQ(parse.error->message, c.message) << c.name;
    EXPECT_EQ(parse.document.SectionNames(), c.sectionsBefore) << c.name;
    // The catalogue rules read the same text without an error.
    EXPECT_FALSE(IniDocument::Parse(c.text, IniSyntax{}).error.has_value()) << c.name;
  }
}

TEST(IniDocumentTest, DataFileSyntaxKeepsLeadingEntriesSkipsHashCommentsAndNumbersLines) {
  const Text text =
      u"\uFEFF# generated\n"
      u"port = 8000\n"
      u"\n"
      u"[demo]\r\n"
      u"  password = demo123  \n"
      u"#days = 3\n"
      u"; note\n"
      u"days = 30\n";
  const IniParse parse = IniDocument::Parse(text, DataFileSyntax());
  // The streamed message is evaluated only on failure, when there is an error to read.
  ASSERT_FALSE(parse.error.has_value()) << TextToUtf8(parse.error->message);
  const auto& sections = parse.document.Sections();
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].name, u"");
  EXPECT_EQ(sections[0].line, 2u);
  ASSERT_EQ(sections[0].entries.size(), 1u);
  EXPECT_EQ(sections[0].entries[0].line, 2u);
  EXPECT_EQ(sections[1].name, u"demo");
  EXPECT_EQ(sections[1].line, 4u);
  ASSERT_EQ(sections[1].entries.size(), 2u);
  EXPECT_EQ(sections[1].entries[0].value, u"demo123");
  EXPECT_EQ(sections[1].entries[0].line, 5u);
  EXPECT_EQ(sections[1].entries[1].value, u"30");
  EXPECT_EQ(sections[1].entries[1].line, 8u);

  // The catalogue rules drop the leading entry and read "#days" as an entry name.
  const IniDocument catalogue(text);
  EXPECT_EQ(catalogue.SectionNames(), (Names{u"demo"}));
  EXPECT_EQ(catalogue.EntryNames(u"demo"), (Names{u"password", u"#days", u"days"}));
}

}  // namespace
}  // namespace dezor
