/*
 * Runs the korvel-deck check command on slide files in a temporary folder and compares its exit
 * status and both output streams with expectations. One test goes through a table of command lines
 * over three prepared slides; the other builds more slides than the show takes. The wording is
 * matched in parts, so text around it may change freely.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "slides/background.h"
#include "tests/kit/headless_run.h"

namespace korvel::test {
namespace {

std::string background() {
  return std::string(std::begin(korvel::bsave_header), std::end(korvel::bsave_header)) +
         std::string(korvel::screen_bytes, '\xB0');
}

// An empty out or err matches whatever was printed, so "" means the stream is not checked, not
// that it must be empty.
struct CommandCase {
  const char* name;
  std::vector<std::string> args;  // "DIR" stands for the deck's folder
  int status;
  const char* out;  // part of standard output
  const char* err;  // part of standard error
};

// The rows expect 0 when there are no errors, even with warnings, 1 when a slide is broken or no
// file matches, and 2 for wrong usage.
TEST(DeckCommand, ExitStatusSaysWhetherTheShowWouldEnd) {
  TempDir dir;
  write_file(dir / "01GOOD.DEB", background());
  write_file(dir / "01GOOD.DET", "2,40,3,5,31,0,0\r\na\r\nb\r\nc\r\n");
  write_file(dir / "02WARN.deb", background());
  // The label falls on row 24 + 2 = 26, which is worth a warning but no error.
  write_file(dir / "02WARN.det", "2,40,24,5,31,0,0\r\na\r\nb\r\nc\r\n");
  // Both files of this slide are broken, the background by its length and the text by the blank
  // before its first comma, hence the 2 errors expected.
  write_file(dir / "03BAD.DEB", background().substr(0, 100));
  write_file(dir / "03BAD.DET", "2 ,40,3,5,31,0,0\r\n");
  const CommandCase cases[] = {
      {"sound and warned slides", {"check", "DIR/0[12]*.DEB"}, 1, "no background file matches", ""},
      {"sound slides", {"check", "DIR/01*", "DIR/02*.*"}, 0, "2 slides, 0 errors, 1 warning", ""},
      {"broken slide", {"check", "DIR/03*"}, 1, "03BAD.DEB: error: only 100 bytes", ""},
      {"both files of a broken slide", {"check", "DIR/03*"}, 1, "1 slide, 2 errors", ""},
      {"no pattern", {"check"}, 2, "", "Usage: korvel-deck check"},
      {"unknown command", {"chekc", "DIR/*"}, 2, "", "unknown command 'chekc'"},
      {"help", {"check", "--help"}, 0, "Exit status", ""},
      {"unknown option", {"check", "--no-such-option", "DIR/01*"}, 2, "", "unrecognized option"},
      {"unknown short option", {"check", "DIR/01*", "-x"}, 2, "", "unrecognized option '-x'"},
      {"pattern after --", {"check", "--", "DIR/01*"}, 0, "1 slide, 0 errors", ""},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      // Only the three letters are replaced; the slash after them stays and joins folder and
      // pattern.
      if (arg.starts_with("DIR")) arg = dir.path + arg.substr(3);
    }
    korvel::test::HeadlessRun run = korvel::test::run_deck(dir, args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

// One pattern that matches more than the show takes: every slide past the
// sixtieth is named, and how many there are.
TEST(DeckCommand, NamesTheSlidesPastTheSixtieth) {
  TempDir dir;
  for (int i = 1; i <= 63; ++i) {
    char name[16];
    // Two digits keep the order by name equal to the order by number, so S61 is slide 61.
    std::snprintf(name, sizeof name, "S%02d", i);
    write_file(dir / (std::string(name) + ".DEB"), background());
    write_file(dir / (std::string(name) + ".DET"), "2,40,3,5,31,0,0\r\na\r\nb\r\nc\r\n");
  }
  korvel::test::HeadlessRun run = korvel::test::run_deck(dir, {"check", dir / "*.DEB"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("S61.DEB: warning: the show takes 60 slides at most and these patterns "
                         "match 63: this one, slide 61, and the 2 after it are never shown"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("S62.DEB: warning: slide 62 of 63: never shown"), std::string::npos);
  EXPECT_NE(run.out.find("S63.DEB: warning: slide 63 of 63: never shown"), std::string::npos);
  // Slide 60 is the last one shown and must not be warned of.
  EXPECT_EQ(run.out.find("S60.DEB: warning"), std::string::npos) << run.out;
  // Three warnings are those for slides 61, 62 and 63, so no other slide has one.
  EXPECT_NE(run.out.find("63 slides, 0 errors, 3 warnings"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace korvel::test
