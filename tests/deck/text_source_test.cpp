// korvel-deck's text sources: the notation turned into the bytes of a text
// file, and what cannot be written refused with its line.
#include "deck/text_source.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel::test {
namespace {

using namespace korvel::deck;

TEST(ExpandNotation, TurnsNotationsIntoBytes) {
  struct Case {
    const char* source;
    std::string bytes;
  } cases[] = {
      {"plain", "plain"}, {"\\e[31mred", "\x1B[31mred"},
      {"a\\\\b", "a\\b"}, {"\\xDB\\xdb", "\xDB\xDB"},
      {"\\x1b", "\x1B"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    ASSERT_TRUE(expand_notation(c.source, out, error)) << c.source << ": " << error;
    EXPECT_EQ(out, c.bytes) << c.source;
  }
}

TEST(ExpandNotation, RefusesWhatItCannotWrite) {
  // Unknown or cut-off notations, and bytes that would end or cut the line.
  for (const char* source : {"\\q", "end\\", "\\x1", "\\xZZ", "\\x1A", "\\x00", "\\x0A", "\\x0d"}) {
    std::string out, error;
    EXPECT_FALSE(expand_notation(source, out, error)) << source;
    EXPECT_FALSE(error.empty()) << source;
  }
}

TEST(BuildTextFile, DropsNotesAndWritesDosLines) {
  std::string out, error;
  ASSERT_TRUE(build_text_file("// a note\n1,10,1,1,7,0,0\n\\e[0mhi\n", out, error)) << error;
  EXPECT_EQ(out, "1,10,1,1,7,0,0\r\n\x1B[0mhi\r\n\x1A");
}

TEST(BuildTextFile, NamesTheSourceLineOfAnError) {
  std::string out, error;
  EXPECT_FALSE(build_text_file("// note\n1,10,1,1,7,0,0\nfine\nbad \\z\n", out, error));
  EXPECT_EQ(error.rfind("line 4:", 0), 0u) << error;
}

// What is not UTF-8 is refused, not read as the character it spells: an
// overlong line feed would otherwise break the line in two.
TEST(BuildTextFile, RefusesWhatIsNotUtf8) {
  for (const char* bad : {"\xC0\x8A", "\xE0\x80\x8A", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3"}) {
    std::string out, error;
    EXPECT_FALSE(build_text_file(std::string("1,10,1,1,7,0,0\na") + bad + "b\n", out, error))
        << bad;
    EXPECT_NE(error.find("is not UTF-8"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace korvel::test
