// A talk on korvel-headless: --hold lets a slide stand and steps with a
// remote's keys, --first starts anywhere, and a slide that cannot be loaded
// does not end a held show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/headless_run.h"
#include "tests/show/show_fixture.h"

namespace korvel::test {
namespace {

// A slide of five text lines in a window of two rows at the top: its pages
// stand at lines 1, 3 and 4 (the last).
void write_paged_slide(const TempDir& dir, const std::string& name, char fill) {
  write_background(dir / (name + ".DEB"), fill);
  std::string text = "2,70,1,1,7,0,0\n";
  for (int line = 1; line <= 5; ++line) text += name + " line " + std::to_string(line) + "\n";
  write_file(dir / (name + ".DET"), text);
}

// What a snapshot shows: the background's fill (bottom right cell) and the
// first text row's start.
struct Seen {
  char fill = 0;
  std::string top;
};

Seen seen(const TempDir& dir, const std::string& name) {
  const std::string cells = read_file(dir / ("out/" + name + ".cells"));
  Seen s;
  if (cells.size() != 4000) return s;
  s.fill = cells[3998];
  for (int column = 0; column < 10; ++column) s.top += cells[2 * column];
  return s;
}

class Presenting : public testing::Test {
 protected:
  void SetUp() override {
    if (!headless_known()) GTEST_SKIP() << "the path of korvel-headless is not known to this build";
    write_paged_slide(dir, "a", 'A');
    write_paged_slide(dir, "b", 'B');
    write_paged_slide(dir, "c", 'C');
  }

  korvel::test::HeadlessRun run(const std::string& script, std::vector<std::string> options) {
    write_file(dir / "run.script", script);
    std::vector<std::string> args = {"--seed",           "3",           "--script",
                                     dir / "run.script", "--snapshots", dir / "out"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir / "*.DEB");
    return run_headless(dir, args);
  }

  TempDir dir;
};

TEST_F(Presenting, HeldTheSlideStandsAndPgDnStepsThroughItsPagesToTheNext) {
  const std::string script =
      "at 10000 snap ten-seconds\n"
      "at 600000 snap ten-minutes\n"
      "key Home\n"
      "wait 500\n"
      "key PgDn\n"
      "wait 500\n"
      "snap page-2\n"
      "key PgDn\n"
      "wait 500\n"
      "snap page-3\n"
      "key PgDn\n"
      "wait 3000\n"
      "snap next\n"
      "end\n";
  ASSERT_EQ(run(script, {"--hold"}).status, 0);
  EXPECT_EQ(seen(dir, "ten-seconds").fill, 'A');
  EXPECT_EQ(seen(dir, "ten-minutes").fill, 'A');
  // Held, the scrolling still runs to the last page and stops there.
  EXPECT_EQ(seen(dir, "ten-minutes").top, "a line 4  ");
  EXPECT_EQ(seen(dir, "page-2").top, "a line 3  ");
  EXPECT_EQ(seen(dir, "page-3").top, "a line 4  ");
  EXPECT_EQ(seen(dir, "next").fill, 'B');
  EXPECT_EQ(seen(dir, "next").top, "b line 1  ");

  // Without --hold the show moves on by itself within seconds.
  std::string every_second;
  for (int t = 1; t <= 15; ++t)
    every_second += "at " + std::to_string(t * 1000) + " snap s" + std::to_string(t) + "\n";
  ASSERT_EQ(run(every_second + "end\n", {}).status, 0);
  std::string fills;
  for (int t = 1; t <= 15; ++t) fills += seen(dir, "s" + std::to_string(t)).fill;
  EXPECT_EQ(fills.front(), 'A') << fills;
  EXPECT_NE(fills.find('B'), std::string::npos) << fills;
}

// Under --hold the ends of a slide step over to its neighbours, and what
// remotes send to blank the screen does what F7 does. Without it the same
// keys act as they always have.
TEST_F(Presenting, WhatARemoteSendsUnderHold) {
  struct Case {
    const char* keys;
    bool hold;
    char fill;        // the background seen after the keys
    const char* top;  // and its first text row's start
    bool notice;      // the bottom row holds the notice of a key without a command
  };
  const Case cases[] = {
      {"key PgUp", true, 'C', "c line 1  ", false},   // from the first page to the previous slide
      {"key PgUp", false, 'A', "a line 1  ", false},  // stays on the slide
      {"key PgDn PgDn PgDn", false, 'A', "a line 4  ", false},
      {"key b", true, 0, "          ", false},  // black
      {"key .", true, 0, "          ", false},
      {"key b", false, 'A', "a line 1  ", true},
      {"key b\nwait 500\nkey b", true, 'A', "a line 1  ", false},  // b again brings it back
      {"key b\nwait 500\nkey F7", true, 'A', "a line 1  ", false},
      {"key F7\nwait 500\nkey .", true, 'A', "a line 1  ", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options;
    if (c.hold) options.push_back("--hold");
    // F9 first: the page stays where the keys put it.
    const std::string script =
        "at 1500 key F9\nat 2000 " + std::string(c.keys) + "\nwait 3000\nsnap seen\nend\n";
    ASSERT_EQ(run(script, options).status, 0) << c.keys;
    const Seen s = seen(dir, "seen");
    const std::string cells = read_file(dir / "out/seen.cells");
    EXPECT_EQ(s.fill, c.fill ? c.fill : ' ') << c.keys << (c.hold ? " held" : "");
    EXPECT_EQ(s.top, c.top) << c.keys << (c.hold ? " held" : "");
    EXPECT_EQ(cells.substr(2 * (24 * 80 + 16), 2) == "K\xCE", c.notice) << c.keys;
  }
}

TEST_F(Presenting, FirstStartsAtASlideByNumberOrName) {
  struct Case {
    const char* first;
    char fill;
  };
  const Case cases[] = {{"2", 'B'},     {"3", 'C'},     {"1", 'A'},     {"b", 'B'},
                        {"C.DEB", 'C'}, {"c.deb", 'C'}, {"B.Deb", 'B'}, {"02", 'B'}};
  for (const Case& c : cases) {
    ASSERT_EQ(run("at 1500 snap seen\nend\n", {"--first", c.first}).status, 0) << c.first;
    EXPECT_EQ(seen(dir, "seen").fill, c.fill) << c.first;
  }
  struct Refused {
    const char* first;
    const char* says;
  };
  const Refused refused[] = {{"4", "--first 4: there is no slide 4 (the show has 3 slides)"},
                             {"0", "there is no slide 0"},
                             {"d", "--first d: no slide's background is named d"},
                             {"a.DET", "no slide's background is named a.DET"}};
  for (const Refused& r : refused) {
    const korvel::test::HeadlessRun refusal = run("at 1500 snap seen\nend\n", {"--first", r.first});
    EXPECT_EQ(refusal.status, 2) << r.first;
    EXPECT_NE(refusal.err.find(r.says), std::string::npos) << r.first << ": " << refusal.err;
  }
}

// A slide whose text is missing: held, a notice names the file and the
// reason, and the keys move on from it; without --hold the show ends there.
TEST_F(Presenting, HeldASlideThatCannotBeLoadedStandsAsANotice) {
  std::remove((dir / "b.DET").c_str());
  const std::string script =
      "at 1500 key F6\nwait 2000\nsnap failed\nkey F6\nwait 3000\nsnap after\nkey F5 F5\n"
      "wait 3000\nsnap back\nend\n";
  ASSERT_EQ(run(script, {"--hold"}).status, 0);
  const std::string cells = read_file(dir / "out/failed.cells");
  ASSERT_EQ(cells.size(), 4000u);
  std::string row13;
  for (int column = 0; column < 80; ++column) row13 += cells[2 * (12 * 80 + column)];
  EXPECT_NE(row13.find(dir / "b.DET"), std::string::npos) << row13;
  EXPECT_NE(row13.find("no such file"), std::string::npos) << row13;
  EXPECT_EQ(cells[3998], ' ');
  EXPECT_EQ(seen(dir, "after").fill, 'C');
  EXPECT_EQ(seen(dir, "back").fill, 'A');

  const korvel::test::HeadlessRun ended = run(script, {});
  EXPECT_EQ(ended.status, 0);
  EXPECT_NE(ended.err.find("b.DET"), std::string::npos) << ended.err;
}

// --watch: a saved edit of the standing slide's text shows at once at the
// same page and without a transition; a broken one leaves the slide as it
// last loaded under a notice until it loads again; a new slide file is
// reached with F6.
TEST_F(Presenting, WatchedEditsShowAtOnceAndNeverEndTheShow) {
  std::string edited = "2,70,1,1,7,0,0\n";
  for (int line = 1; line <= 5; ++line) edited += "A edit " + std::to_string(line) + "\n";
  write_file(dir / "edited.txt", edited);
  write_file(dir / "broken.txt", "two,70\nA broken\n");
  write_background(dir / "new-background.txt", 'N');
  write_file(dir / "new-text.txt", "2,70,1,1,7,0,0\nnew 1\nnew 2\nnew 3\n");
  const std::string a = dir / "a.DET";
  const std::string script =
      "at 1500 key F9\n"
      "key PgDn\n"
      "wait 500\n"
      "snap before\n"
      "change " +
      a + " from " + dir / "edited.txt" +
      "\n"
      "wait 100\n"
      "snap edited\n"
      "change " +
      a + " from " + dir / "broken.txt" +
      "\n"
      "wait 100\n"
      "snap broken\n"
      "change " +
      dir / "ab.DEB" + " from " + dir / "new-background.txt" +
      "\n"
      "change " +
      dir / "ab.DET" + " from " + dir / "new-text.txt" +
      "\n"
      "wait 100\n"
      "snap broken-still\n"
      "change " +
      a + " from " + dir / "edited.txt" +
      "\n"
      "wait 100\n"
      "snap mended\n"
      "key F6\n"
      "wait 3000\n"
      "snap new-slide\n"
      "end\n";
  ASSERT_EQ(run(script, {"--watch"}).status, 0);
  EXPECT_EQ(seen(dir, "before").top, "a line 3  ");
  EXPECT_EQ(seen(dir, "edited").top, "A edit 3  ");
  EXPECT_EQ(seen(dir, "edited").fill, 'A');
  EXPECT_EQ(seen(dir, "broken").top, "A edit 3  ");
  const std::string cells = read_file(dir / "out/broken.cells");
  ASSERT_EQ(cells.size(), 4000u);
  std::string bottom;
  for (int column = 0; column < 80; ++column) bottom += cells[2 * (24 * 80 + column)];
  EXPECT_NE(bottom.find(a + ": its header is not seven numbers"), std::string::npos) << bottom;
  EXPECT_EQ(seen(dir, "broken-still").top, "A edit 3  ");
  EXPECT_EQ(seen(dir, "mended").fill, 'A');
  // Loaded again, the slide has its own bottom row back.
  EXPECT_EQ(read_file(dir / "out/mended.cells").substr(2 * 24 * 80),
            read_file(dir / "out/before.cells").substr(2 * 24 * 80));
  EXPECT_EQ(seen(dir, "new-slide").fill, 'N');
  EXPECT_EQ(seen(dir, "new-slide").top, "new 1     ");
}

// An edit saved while the help panel (or the blank screen) stands, whose
// waits take every key, still reaches the screen once it is gone.
TEST_F(Presenting, AnEditSavedUnderTheHelpPanelShowsAfterIt) {
  std::string edited = "2,70,1,1,7,0,0\n";
  for (int line = 1; line <= 5; ++line) edited += "A edit " + std::to_string(line) + "\n";
  write_file(dir / "edited.txt", edited);
  for (const char* opener : {"F1", "F7"}) {
    write_paged_slide(dir, "a", 'A');
    // Any key closes the help panel (the change itself may): Home is harmless after it.
    const std::string closer = std::string(opener) == "F1" ? "Home" : "F7";
    const std::string script = "at 1500 key F9\nkey " + std::string(opener) +
                               "\nwait 500\nchange " + dir / "a.DET" + " from " +
                               dir / "edited.txt" + "\nwait 500\nkey " + closer +
                               "\nwait 3000\nsnap after\nend\n";
    ASSERT_EQ(run(script, {"--watch"}).status, 0) << opener;
    EXPECT_EQ(seen(dir, "after").top, "A edit 1  ") << opener;
  }
}

}  // namespace
}  // namespace korvel::test
