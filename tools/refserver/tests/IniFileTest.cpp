/*
 * Checks what ParseIni makes of a text given in memory: the sections, entries and line numbers of
 * a good file, and the exact exception text for a bad one.
 */
#include "refserver/IniFile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace dezor::refserver {
namespace {

TEST(IniFileTest, ReadsSectionsEntriesAndLineNumbersOfAHandWrittenFile) {
  const IniFile file = ParseIni(
      "\xEF\xBB\xBF# comment\r\nport = 8000\r\n\r\n[华东电信]\r\n上海01 = a, b \r\n; note\r\n",
      "lines.ini");
  ASSERT_EQ(file.sections.size(), 2u);
  // Entries before the first header land in a section with an empty name.
  EXPECT_EQ(file.sections[0].name, "");
  EXPECT_EQ(file.sections[0].Get("PORT"), "8000");
  EXPECT_EQ(file.sections[1].name, "华东电信");
  EXPECT_EQ(file.sections[1].line, 4);
  ASSERT_EQ(file.sections[1].entries.size(), 1u);
  EXPECT_EQ(file.sections[1].entries[0].key, "上海01");
  EXPECT_EQ(file.sections[1].entries[0].value, "a, b");
  EXPECT_EQ(file.sections[1].entries[0].line, 5);
}

TEST(IniFileTest, AMalformedLineIsAnErrorNamingTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"[a]\nk = v\nno equals sign\n", "accounts.ini:3: expected key = value"},
      {"# c\n[a\n", "accounts.ini:2: section header without \"]\""},
  };
  for (const Case& c : cases) {
    try {
      ParseIni(c.text, "accounts.ini");
      // Reached only when ParseIni accepts the bad text.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace dezor::refserver
