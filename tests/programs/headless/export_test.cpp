// korvel-headless --export as a user runs it: what it writes, what it says
// and its exit status when the show does not let it finish, and the cast's
// times, walked or recorded from a run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "slides/background.h"
#include "tests/export/tools/cast_reader.h"
#include "tests/kit/headless_run.h"

namespace korvel::test {
namespace {

// Slides A, B and C; `broken` names one whose text is missing.
void write_deck(const TempDir& dir, char broken = 0) {
  for (char name : {'A', 'B', 'C'}) {
    write_file(dir / (std::string(1, name) + ".DEB"),
               std::string(std::begin(korvel::bsave_header), std::end(korvel::bsave_header)) +
                   std::string(korvel::screen_bytes, name));
    if (name != broken)
      write_file(dir / (std::string(1, name) + ".DET"), "2,40,3,5,31,0,0\r\none\r\ntwo\r\n\r\n");
  }
}

bool exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

korvel::test::CastRecord read_cast_file(const std::string& path) {
  korvel::test::CastRecord cast;
  std::string error;
  EXPECT_TRUE(korvel::test::read_cast(read_file(path), cast, error)) << error;
  return cast;
}

std::vector<double> marker_times(const korvel::test::CastRecord& cast) {
  std::vector<double> times;
  for (const auto& event : cast.events) {
    if (event.code == 'm') times.push_back(event.at);
  }
  return times;
}

struct PartialCase {
  const char* kind;
  const char* output;  // under the scratch folder
  const char* written;
};

// A slide the show cannot load ends the show, and with it the walk: the
// export is not complete, the status says so, and the message names the
// slide and what was written.
TEST(HeadlessExport, APartialExportNamesTheSlideAndWhatWasWritten) {
  const PartialCase cases[] = {
      {"png", "png", "wrote 1 image in "},
      {"html", "talk.html", "with 1 screen (01-A)"},
      {"cast", "talk.cast", "with 1 screen (01-A)"},
  };
  for (const PartialCase& c : cases) {
    SCOPED_TRACE(c.kind);
    TempDir dir;
    write_deck(dir, 'B');
    HeadlessRun run = run_headless(
        dir, {"--seed", "1", "--export", c.kind, "--output", dir / c.output, dir / "*.DEB"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("the export is not complete: the show ended at " + dir.path + "/B.DET"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.written), std::string::npos) << run.err;
    EXPECT_TRUE(exists(dir / c.output));
  }
  TempDir dir;
  write_deck(dir, 'A');
  HeadlessRun run =
      run_headless(dir, {"--export", "html", "--output", dir / "talk.html", dir / "*.DEB"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
  EXPECT_FALSE(exists(dir / "talk.html"));
}

// A page or a cast goes into a folder made for it, as the images do.
TEST(HeadlessExport, MakesTheFolderOfAPageOrACast) {
  for (const char* kind : {"html", "cast"}) {
    SCOPED_TRACE(kind);
    TempDir dir;
    write_deck(dir);
    const std::string output = dir / (std::string("new/talk.") + kind);
    HeadlessRun run = run_headless(dir, {"--export", kind, "--output", output, dir / "*.DEB"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(exists(output));
  }
}

// A walked cast lets each slide stand, 3 s unless --stand says otherwise, so
// that it can be watched; the walk itself is the same.
TEST(HeadlessExport, EachSlideOfAWalkedCastStands) {
  const std::pair<std::vector<std::string>, double> stands[] = {{{}, 3.0},
                                                                {{"--stand", "500"}, 0.5}};
  for (const auto& [options, stand] : stands) {
    SCOPED_TRACE(stand);
    TempDir dir;
    write_deck(dir);
    std::vector<std::string> args = {"--seed", "1",        "--export",
                                     "cast",   "--output", dir / "talk.cast"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir / "*.DEB");
    HeadlessRun run = run_headless(dir, args);
    ASSERT_EQ(run.status, 0) << run.err;
    korvel::test::CastRecord cast = read_cast_file(dir / "talk.cast");
    std::vector<double> markers = marker_times(cast);
    ASSERT_EQ(markers.size(), 3u);
    for (std::size_t i = 1; i < markers.size(); ++i)
      EXPECT_GE(markers[i] - markers[i - 1], stand) << i;
    // The last slide stands as long, up to the cast's end.
    EXPECT_GE(cast.events.back().at - markers.back(), stand - 0.0005);
    EXPECT_LT(cast.events.back().at - markers.back(), stand + 0.5);
  }
}

// With a script or a limit the cast is that run, with the virtual clock's
// times: a slide stands as long as the show or the script lets it.
TEST(HeadlessExport, ACastWithAScriptOrALimitRecordsThatRun) {
  TempDir dir;
  write_deck(dir);
  write_file(dir / "talk.script", "at 2000 key F6\nat 9000 end\n");
  HeadlessRun run =
      run_headless(dir, {"--seed", "1", "--export", "cast", "--script", dir / "talk.script",
                         "--output", dir / "s.cast", dir / "*.DEB"});
  ASSERT_EQ(run.status, 0) << run.err;
  korvel::test::CastRecord cast = read_cast_file(dir / "s.cast");
  std::vector<double> markers = marker_times(cast);
  ASSERT_GE(markers.size(), 2u);  // A, then B after the script's F6
  EXPECT_LT(markers[0], 2.0);
  EXPECT_GT(markers[1], 2.0);
  EXPECT_LT(markers[1], 3.5);
  EXPECT_LT(cast.events.back().at, 9.01);

  run = run_headless(dir, {"--seed", "1", "--export", "cast", "--limit", "20000", "--output",
                           dir / "l.cast", dir / "*.DEB"});
  ASSERT_EQ(run.status, 0) << run.err;
  cast = read_cast_file(dir / "l.cast");
  markers = marker_times(cast);
  ASSERT_GE(markers.size(), 2u);
  // The show moves on by itself: far later than a walk's millisecond.
  EXPECT_GT(markers[1] - markers[0], 1.0);
  EXPECT_LT(cast.events.back().at, 20.01);
}

// A page or a cast never replaces one of the slide files it is made from.
TEST(HeadlessExport, NeverReplacesTheSlides) {
  for (const char* kind : {"html", "cast"}) {
    SCOPED_TRACE(kind);
    TempDir dir;
    write_deck(dir);
    const std::string before = read_file(dir / "B.DET");
    HeadlessRun run =
        run_headless(dir, {"--export", kind, "--output", dir / "B.DET", dir / "*.DEB"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("B.DET: is the input"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(dir / "B.DET"), before);
  }
}

TEST(HeadlessExport, StandGoesWithAWalkedCastOnly) {
  TempDir dir;
  write_deck(dir);
  write_file(dir / "talk.script", "at 1000 end\n");
  const std::vector<std::string> refused[] = {
      {"--export", "png", "--output", dir / "png", "--stand", "100"},
      {"--export", "cast", "--output", dir / "c.cast", "--limit", "100", "--stand", "100"},
      {"--export", "cast", "--output", dir / "c.cast", "--script", dir / "talk.script", "--stand",
       "100"},
      {"--export", "html", "--output", dir / "h.html", "--script", dir / "talk.script"},
  };
  for (std::vector<std::string> args : refused) {
    args.push_back(dir / "*.DEB");
    HeadlessRun run = run_headless(dir, args);
    EXPECT_EQ(run.status, 2) << args[1] << " " << args.back();
  }
}

}  // namespace
}  // namespace korvel::test
