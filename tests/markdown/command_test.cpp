// korvel-deck markdown on the command line, and korvel-headless given a
// markdown file: exit statuses, named backgrounds, and the cache of
// converted decks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/kit/headless_run.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// One run of the converter: the deck, the arguments added after the usual ones, and what must come
// of it. An empty err is found in any output, so such a case checks the status and the folder
// alone.
struct CommandCase {
  const char* name;
  const char* source;  // written as DIR/talk.md
  std::vector<std::string> extra;
  int status;
  const char* err;  // part of standard error
};

// Status 2 goes with a wrong command line, 1 with a deck that cannot be converted, and 0 with a
// deck written, warnings or not.
TEST(MarkdownCommand, ExitStatusSaysWhatWasWrong) {
  const CommandCase cases[] = {
      {"written", "# A\ntext\n", {}, 0, ""},
      {"warnings still write",
       "# A\n<!-- font_size: 2 -->\ntext\n",
       {},
       0,
       "talk.md:2: warning: the command font_size has no meaning here"},
      {"no folder", "# A\n", {"NO-O"}, 2, "give TALK.md and -o FOLDER"},
      {"unknown theme", "# A\n", {"--theme", "plaid"}, 2, "there is no such theme"},
      {"not UTF-8", "# A\n\ncaf\xE9\n", {}, 1, "talk.md:3: error: this line is not UTF-8"},
      {"front matter not YAML",
       "---\ntitle: [a\n---\n# A\n",
       {},
       1,
       "error: the front matter is not YAML"},
      {"theme named in the deck",
       "# A\n<!-- korvel: theme plaid -->\n",
       {},
       1,
       "talk.md:2: error: there is no theme 'plaid'"},
      {"background outside the deck",
       "# A\n<!-- korvel: background ../x.ans -->\n",
       {},
       1,
       "give a file in the deck's folder or below it"},
      {"background missing",
       "# A\n<!-- korvel: background gone.ans -->\n",
       {},
       1,
       "background gone.ans"},
      {"nothing in it", "\n  \n", {}, 1, "the deck holds no slide"},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir / "talk.md", c.source);
    std::vector<std::string> args = {"markdown", dir / "talk.md", "-o", dir / "out"};
    // NO-O is not passed to the program but is a mark for this loop: the list is cut back to the
    // command and the deck, so that the missing -o is what gets tested.
    if (!c.extra.empty() && c.extra[0] == "NO-O") {
      args.resize(2);
    } else {
      args.insert(args.end(), c.extra.begin(), c.extra.end());
    }
    korvel::test::HeadlessRun run = korvel::test::run_deck(dir, args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    // A failed run must leave no output folder behind, not even an empty one.
    EXPECT_EQ(fs::exists(dir / "out"), c.status == 0);
  }
}

TEST(MarkdownCommand, ANamedArtFileIsTheSlidesBackground) {
  TempDir dir;
  write_file(dir / "art.ans", "\x1B[1;33;44mHELLO\r\n");
  write_file(dir / "talk.md", "# A\n<!-- korvel: background art.ans -->\ntext\n");
  korvel::test::HeadlessRun run =
      korvel::test::run_deck(dir, {"markdown", dir / "talk.md", "-o", dir / "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string deb = read_file(dir / "out/01A.DEB");
  // A 7-byte header and 80 x 25 cells of two bytes, character then attribute: 7 + 4000.
  ASSERT_EQ(deb.size(), 4007u);
  // Bold yellow is PC colour 14 and blue is 1, so the attribute byte is 0x1E. The literal is in
  // two pieces because an E straight after \x1E would be read as a further hex digit.
  EXPECT_EQ(deb.substr(7, 4), std::string("H\x1E"
                                          "E\x1E",
                                          4));
}

// Converting again into the same folder takes away the slides the deck no
// longer has, and nothing the converter did not write.
TEST(MarkdownCommand, AConversionReplacesOnlyItsOwnSlides) {
  TempDir dir;
  write_file(dir / "talk.md", "# One\na\n# Two\nb\n");
  ASSERT_EQ(korvel::test::run_deck(dir, {"markdown", dir / "talk.md", "-o", dir / "out"}).status,
            0);
  // Put there between the two runs, so that the second finds a file the converter did not write.
  write_file(dir / "out/mine.txt", "kept");
  write_file(dir / "talk.md", "# Only\na\n");
  ASSERT_EQ(korvel::test::run_deck(dir, {"markdown", dir / "talk.md", "-o", dir / "out"}).status,
            0);
  EXPECT_TRUE(fs::exists(dir / "out/01ONLY.DEB"));
  EXPECT_FALSE(fs::exists(dir / "out/02TWO.DEB"));
  // 01ONE has the same number as 01ONLY but another name, so it is not overwritten and must be
  // removed.
  EXPECT_FALSE(fs::exists(dir / "out/01ONE.DET"));
  EXPECT_EQ(read_file(dir / "out/mine.txt"), "kept");
}

TEST(MarkdownCommand, APictureOnASlideOfItsOwnIsItsBackground) {
  TempDir dir;
  // The picture is copied beside the deck, since the deck names it by a relative path.
  fs::copy_file(std::string(KORVEL_DECKS) + "/team.png", dir / "team.png");
  write_file(dir / "talk.md", "# Words\ntext\n\n---\n\n![The team](team.png)\n");
  korvel::test::HeadlessRun run =
      korvel::test::run_deck(dir, {"markdown", dir / "talk.md", "-o", dir / "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The name is the slide's number and the first six letters of its caption in capitals, the space
  // left out.
  std::string det = read_file(dir / "out/02THETEA.DET");
  EXPECT_EQ(det.substr(0, det.find('\r')), "2,10,23,36,23,1,0");  // a caption at the foot
  EXPECT_NE(det.find("The team"), std::string::npos);
  // Not the theme's painting: the picture's colours.
  std::string words = read_file(dir / "out/01WORDS.DEB"),
              picture = read_file(dir / "out/02THETEA.DEB");
  EXPECT_EQ(picture.size(), 4007u);
  // Row 12 of both screens, counted from 0: 160 bytes to a row, starting at 7 + 1920 = 1927.
  EXPECT_NE(picture.substr(7 + 160 * 12, 160), words.substr(7 + 160 * 12, 160));
}

// korvel-headless plays a markdown file from a folder of the cache, made once
// for the same bytes, anew when they change.
TEST(MarkdownPlay, AMarkdownFilePlaysFromTheCacheWhileItIsUnchanged) {
  TempDir dir;
  ::setenv("XDG_CACHE_HOME", dir.path.c_str(), 1);
  write_file(dir / "TALK.MD", "# Hello\n<!-- font_size: 3 -->\nworld\n");
  // The snapshot is due at 2500, before the limit of 3000. The runs share one shot.txt, so it has
  // to be read before the next run.
  auto run = [&] {
    return korvel::test::run_headless(
        dir, {"--seed", "1", "--limit", "3000", "--snapshots", dir / "s", "--script",
              write_file(dir / "snap.script", "at 2500 snap shot\nend\n"), dir / "TALK.MD"});
  };
  korvel::test::HeadlessRun first = run();
  ASSERT_EQ(first.status, 0) << first.err;
  // The font_size command draws a warning when the deck is converted, so that warning on standard
  // error tells a conversion from a play out of the cache.
  EXPECT_NE(first.err.find("font_size"), std::string::npos) << first.err;
  EXPECT_NE(read_file(dir / "s/shot.txt").find("world"), std::string::npos);
  int folders = 0;
  // One deck has been played, so the cache must hold one folder and no working folder beside it.
  for (const auto& entry : fs::directory_iterator(dir / "korvel")) folders += entry.is_directory();
  EXPECT_EQ(folders, 1);

  korvel::test::HeadlessRun again = run();
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.err.find("font_size"), std::string::npos) << "converted again";

  write_file(dir / "TALK.MD", "# Hello\n<!-- font_size: 3 -->\nagain\n");
  korvel::test::HeadlessRun changed = run();
  EXPECT_NE(changed.err.find("font_size"), std::string::npos) << changed.err;
  EXPECT_NE(read_file(dir / "s/shot.txt").find("again"), std::string::npos);

  // The art a slide names is part of the deck: a change to it is converted too.
  write_file(dir / "art.ans", "\x1B[1;33mART\r\n");
  write_file(dir / "TALK.MD",
             "# Hello\n<!-- font_size: 3 -->\n<!-- korvel: background art.ans -->\nart\n");
  // The first of these two runs converts, and the second must find the deck in the cache.
  EXPECT_NE(run().err.find("font_size"), std::string::npos);
  EXPECT_EQ(run().err.find("font_size"), std::string::npos) << "converted again";
  write_file(dir / "art.ans", "\x1B[1;32mNEW ART\r\n");
  // TALK.MD has the same bytes as before, so just the art can give the change away.
  EXPECT_NE(run().err.find("font_size"), std::string::npos) << "the art's change was not seen";
  EXPECT_NE(read_file(dir / "s/shot.txt").find("NEW ART"), std::string::npos);

  // A pattern that only looks like a markdown file is a pattern as before.
  korvel::test::HeadlessRun missing = korvel::test::run_headless(dir, {dir / "nothing.md"});
  EXPECT_EQ(missing.status, 4) << missing.err;
}

// A new conversion takes away converted decks not played for a month, and
// nothing else in the cache.
TEST(MarkdownPlay, DecksNotPlayedForAMonthLeaveTheCache) {
  TempDir dir;
  ::setenv("XDG_CACHE_HOME", dir.path.c_str(), 1);
  // Three folders tell the rule apart: an old converted deck, a fresh one, and an old one with
  // another kind of name and an empty marker.
  fs::create_directories(dir / "korvel/0123456789abcdef");
  write_file(dir / "korvel/0123456789abcdef/.korvel-markdown", "01A.DEB\n");
  fs::create_directories(dir / "korvel/fedcba9876543210");
  write_file(dir / "korvel/fedcba9876543210/.korvel-markdown", "01A.DEB\n");
  fs::create_directories(dir / "korvel/someone-elses");
  write_file(dir / "korvel/someone-elses/.korvel-markdown", "");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 40);
  // The age is put on the marker file, not on the folder: 40 days, well past a month.
  fs::last_write_time(dir / "korvel/0123456789abcdef/.korvel-markdown", old);
  fs::last_write_time(dir / "korvel/someone-elses/.korvel-markdown", old);
  write_file(dir / "talk.md", "# A\ntext\n");
  // Old decks are cleared out by a conversion, so a deck not yet in the cache has to be played.
  korvel::test::HeadlessRun run =
      korvel::test::run_headless(dir, {"--seed", "1", "--limit", "1000", dir / "talk.md"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(dir / "korvel/0123456789abcdef"));
  EXPECT_TRUE(fs::exists(dir / "korvel/fedcba9876543210"));
  EXPECT_TRUE(fs::exists(dir / "korvel/someone-elses"));
}

}  // namespace
}  // namespace korvel::test
