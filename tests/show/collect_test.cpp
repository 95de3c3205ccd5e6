/*
 * Checks how patterns become the ordered list of a show's backgrounds, and how the text beside a
 * background is found. The tests that collect files make them in a fresh temporary directory and
 * mostly compare whole vectors, so order, duplicates and unwanted matches all count. Path
 * splitting and pattern rewriting are checked on strings alone.
 */
#include "show/collect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "tests/show/show_fixture.h"

namespace korvel::test {
namespace {

// Runs all patterns into one ShowList, so that order and the size limit apply across them. The
// result of collect_pattern is dropped here; a test of refusals has to call it directly.
std::vector<std::string> collect(const std::vector<std::string>& patterns) {
  ShowList list;
  for (const std::string& pattern : patterns) collect_pattern(pattern, list);
  return std::vector<std::string>(list.entries, list.entries + list.count);
}

TEST(SplitPath, PartsOfAPath) {
  struct Case {
    const char* path;
    const char* drive;
    const char* directory;
    const char* base;
    const char* extension;
  };
  // Both slashes separate directories, a drive needs a letter before its colon, and the extension
  // starts at the last dot of the name: name.x.y gives name.x and .y, while the dot in c.d stays
  // in the directory.
  const Case cases[] = {
      {"C:\\DATA\\INTRO.TXT", "C:", "\\DATA\\", "INTRO", ".TXT"},
      {"REPORT", "", "", "REPORT", ""},
      {"a/b\\c.d/name.x.y", "", "a/b\\c.d/", "name.x", ".y"},
      {"d:name", "d:", "", "name", ""},
      {"1:x", "", "", "1:x", ""},
      {"dir/", "", "dir/", "", ""},
      {"a.very-long-base-name-of-more-than-eight.extension", "", "",
       "a.very-long-base-name-of-more-than-eight", ".extension"},
  };
  for (const Case& c : cases) {
    PathParts parts = split_path(c.path);
    EXPECT_EQ(parts.drive, c.drive) << c.path;
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.base, c.base) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

TEST(SearchPattern, ReplacesTheExtensionAndTheSeparators) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\DATA\\INTRO.TXT", "C:/DATA/INTRO.DEB"},
      {"REPORT", "REPORT.DEB"},
      {"C:\\PATH\\*.*", "C:/PATH/*.DEB"},
      {"   deck/slide.deb", "deck/slide.DEB"},
      {"dir.v2/*", "dir.v2/*.DEB"},
  };
  for (const auto& [pattern, expected] : cases) {
    EXPECT_EQ(search_pattern_for(pattern), expected) << pattern;
  }
}

TEST(Collect, AnyExtensionGivenSearchesTheBackground) {
  TempDir dir;
  for (const char* name : {"INTRO.DEB", "INTRO.TXT", "INTRO.DET", "OTHER.DEB"}) {
    write_file(dir / name, "x");
  }
  EXPECT_EQ(collect({dir / "INTRO.TXT"}), std::vector<std::string>{dir / "INTRO.DEB"});
}

TEST(Collect, PatternsAddTheirMatchesInOrderAndDuplicatesStay) {
  TempDir dir;
  for (const char* name : {"c.deb", "a.deb", "b.deb"}) write_file(dir / name, "x");
  // The first pattern adds b, the second adds a, b and c in name order, so b stands twice.
  std::vector<std::string> expected = {dir / "b.deb", dir / "a.deb", dir / "b.deb", dir / "c.deb"};
  EXPECT_EQ(collect({dir / "b", dir / "*"}), expected);
}

TEST(Collect, SeventyFiveFilesAreCutToTheFirstSixtyByName) {
  TempDir dir;
  // Made from s74 down, so that creation order cannot pass for name order. s00 to s59 fill the
  // list; s60 to s74 and the second pattern's later.DEB find no room.
  for (int i = 74; i >= 0; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%02d.DEB", i);
    write_file(dir / name, "x");
  }
  write_file(dir / "later.DEB", "x");
  std::vector<std::string> found = collect({dir / "s*", dir / "later"});
  ASSERT_EQ(found.size(), 60u);
  EXPECT_EQ(found.front(), dir / "s00.DEB");
  EXPECT_EQ(found.back(), dir / "s59.DEB");
}

TEST(Collect, OnlyRegularFilesHiddenOnesIncluded) {
  TempDir dir;
  write_file(dir / ".hidden.DEB", "x");
  write_file(dir / "plain.DEB", "x");
  ASSERT_EQ(mkdir((dir / "X.DEB").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((dir / "Y.DEB").c_str(), 0644), 0);
  std::vector<std::string> expected = {dir / ".hidden.DEB", dir / "plain.DEB"};
  EXPECT_EQ(collect({dir / "*"}), expected);
}

TEST(Collect, MatchingIgnoresCase) {
  TempDir dir;
  for (const char* name : {"Mixed.Deb", "lower.deb", "UPPER.DEB", "other.det"}) {
    write_file(dir / name, "x");
  }
  EXPECT_EQ(collect({dir / "mIXED.whatever"}), std::vector<std::string>{dir / "Mixed.Deb"});
  // Case is ignored in matching but not in sorting: by byte value M and U come before l.
  std::vector<std::string> all = {dir / "Mixed.Deb", dir / "UPPER.DEB", dir / "lower.deb"};
  EXPECT_EQ(collect({dir / "*.*"}), all);
  EXPECT_EQ(collect({dir / "?PPER"}), std::vector<std::string>{dir / "UPPER.DEB"});
}

TEST(Collect, BracketsAreNoWildcards) {
  TempDir dir;
  write_file(dir / "a[1].DEB", "x");
  write_file(dir / "a1.DEB", "x");
  // Read as a glob set, a[1] would match a1.DEB and miss the file with brackets in its name.
  EXPECT_EQ(collect({dir / "a[1]"}), std::vector<std::string>{dir / "a[1].DEB"});
}

TEST(Collect, BackslashSeparatesDirectories) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  write_file(dir / "sub/one.DEB", "x");
  EXPECT_EQ(collect({dir.path + "\\sub\\*.TXT"}), std::vector<std::string>{dir / "sub/one.DEB"});
}

TEST(Collect, AMissingDirectoryOrDriveMatchesNothing) {
  TempDir dir;
  write_file(dir / "one.DEB", "x");
  EXPECT_TRUE(collect({dir / "missing/*", "Q:\\nowhere\\*", "Q:*"}).empty());
}

TEST(Collect, APatternLongerThanAHostPathIsRefused) {
  ShowList list;
  EXPECT_EQ(collect_pattern(std::string(4100, 'a'), list), CollectResult::too_long);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(collect_pattern(std::string(4000, 'a'), list), CollectResult::ok);
}

TEST(TextPath, FindsTheTextWhateverTheCaseOfItsName) {
  struct Case {
    std::vector<const char*> files;
    const char* background;
    const char* expected;
  };
  // .DET is preferred, then .det, then another mix of case. Where nothing matches, the path still
  // gets .DET: intro.txt and intro2.det do not count for intro.deb.
  const Case cases[] = {
      {{"x.DET", "x.det", "X.Det"}, "x.deb", "x.DET"},
      {{"x.det", "X.Det"}, "x.deb", "x.det"},
      {{"X.dEt"}, "x.deb", "X.dEt"},
      {{"INTRO.DET"}, "Intro.Deb", "INTRO.DET"},
      {{"intro.txt", "intro2.det"}, "intro.deb", "intro.DET"},
      {{"a.b.det"}, "a.b.DEB", "a.b.det"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const char* name : c.files) write_file(dir / name, "x");
    EXPECT_EQ(text_path_for(dir / c.background), dir / c.expected) << c.background;
  }
}

TEST(TextPath, KeepsARelativeDirectory) {
  // With no file to find, only the extension changes; the directory and the case of the base stay
  // as given.
  EXPECT_EQ(text_path_for("no-such-dir/Slide.DEB"), "no-such-dir/Slide.DET");
  EXPECT_EQ(text_path_for("Q:/x.deb"), "Q:/x.DET");
}

}  // namespace
}  // namespace korvel::test
