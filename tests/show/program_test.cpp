/*
 * Runs the whole program in process on the virtual machine and checks its exit status, output,
 * final screen and machine state. A test resets the machine, schedules keys or a stop in virtual
 * time, sets the options and calls run_program. Typed answers to the prompt come through a pipe
 * that stands in for the input stream.
 */
#include "show/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "show/slide_sequence.h"
#include "tests/show/show_fixture.h"
#include "transitions/random.h"
#include "viewer/viewer_state.h"

namespace korvel::test {
namespace {

// The virtual clock counts microseconds.
constexpr std::int64_t second = 1000000;

const char prompt_text[] =
    "\nUsage   :  [<drive>:\\<path>\\]<filename>.[<extension>]\n"
    "\nExample :  C:\\PATH\\*.* \n"
    "\nEnter path and filename: ";
const char no_files_text[] = "\n\n\r\aError: No file(s) found\n";

// A stream that yields the given bytes, then the end of the file.
std::FILE* stream_of(const std::string& bytes) {
  int fds[2];
  if (pipe(fds) != 0) return nullptr;
  // Everything is written before anyone reads, so the bytes must fit the pipe's buffer; the words
  // typed here are short.
  if (write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    return nullptr;
  }
  // While a write end is open, a reader waits for more instead of meeting the end of the file.
  close(fds[1]);
  return fdopen(fds[0], "r");
}

class Program : public testing::Test {
 protected:
  void SetUp() override {
    korvel::test::reset_machine();
    // A show that does not end by itself is stopped after a virtual minute with 99, a status that
    // no test here expects.
    virtual_stop_at(60 * second, 99);
    options.program_name = "korvel";
  }

  // The stream lives for this call only and options.input is closed on return, so a further run
  // that reads input has to come through here again.
  int run_typed(const std::string& typed) {
    std::FILE* input = stream_of(typed);
    options.input = input;
    int status = run_program(options);
    std::fclose(input);
    return status;
  }

  ShowStart options;
  TempDir dir;
};

TEST(ExitBanner, BoxedLinesInThePcCharacterSet) {
  // These are bytes of the PC character set, not UTF-8. The rule is 35 long because each text line
  // has 35 characters between its bars.
  const std::string rule(35, '\xC4');
  const std::string expected =
      "\n\r \xDA" + rule + "\xBF " + "\n\r \xB3  KORVEL Auto Display Version 3.5  \xB3 " +
      "\n\r \xB3  Text-mode slides for terminals   \xB3 " +
      "\n\r \xB3  Written in C++20 for POSIX       \xB3 " +
      "\n\r \xB3  Thank you for using the program  \xB3 " + "\n\r \xC0" + rule + "\xD9 " + "\n\n\r";
  EXPECT_EQ(exit_banner_text(), expected);
}

TEST_F(Program, NoMatchEndsWithFourAndTheBannerOnRed) {
  options.patterns = {dir / "*", dir / "missing/*"};
  EXPECT_EQ(run_program(options), exit_no_files);
  EXPECT_EQ(virtual_output(), no_files_text + exit_banner_text());
  // The error text goes past the screen; the banner starts at its top left.
  const std::pair<int, int> frame_cells[] = {{2, 2}, {2, 3}, {38, 7}};
  // The banner starts with a newline and a space, so its frame runs from column 2, row 2 to column
  // 2 + 36 = 38, row 7. Attribute 0x40 is black on red.
  for (const auto& [column, row] : frame_cells) {
    EXPECT_EQ(cell_at(pc_state().screen.cells.data(), column, row).attribute, 0x40)
        << column << "," << row;
  }
  EXPECT_EQ(cell_at(pc_state().screen.cells.data(), 2, 2).character, 0xDA);
  EXPECT_EQ(pc_state().console.attribute, 0x40);
}

TEST_F(Program, AShowEndsWithZeroTheScreenRestoredAndTheBannerOnBlue) {
  korvel::test::write_slide(dir, "one", 'A', 1);
  options.patterns = {dir / "one"};
  virtual_key_at(2 * second, key_escape);
  EXPECT_EQ(run_program(options), exit_shown);
  EXPECT_EQ(virtual_output(), exit_banner_text());
  EXPECT_EQ(cell_at(pc_state().screen.cells.data(), 2, 2).character, 0xDA);
  EXPECT_EQ(cell_at(pc_state().screen.cells.data(), 2, 2).attribute, 0x1E);
  EXPECT_EQ(cell_at(pc_state().screen.cells.data(), 80, 25).character, ' ');
  // The slide was written with bright backgrounds on, so blinking at the end shows that the mode
  // was put back.
  EXPECT_EQ(pc_state().screen.blink_mode, 1);
  EXPECT_TRUE(pc_state().console.wrap);
  EXPECT_TRUE(pc_state().console.cursor_visible);
  EXPECT_TRUE(pc_state().released);
}

TEST_F(Program, AStopFromOutsideEndsTheShowWithItsStatus) {
  korvel::test::write_slide(dir, "one", 'A');
  options.patterns = {dir / "one"};
  // The stop brings its own status, which is returned in place of exit_shown; the banner on blue
  // still follows.
  virtual_stop_at(3 * second, 130);
  EXPECT_EQ(run_program(options), 130);
  EXPECT_EQ(virtual_output(), exit_banner_text());
  EXPECT_EQ(cell_at(pc_state().screen.cells.data(), 2, 2).attribute, 0x1E);
}

TEST_F(Program, AStopAskingForZeroEndsTheShowWithZero) {
  korvel::test::write_slide(dir, "one", 'A');
  options.patterns = {dir / "one"};
  virtual_stop_at(3 * second, 0);
  EXPECT_EQ(run_program(options), exit_shown);
  // Status 0 alone would not tell this stop from a show that ended by itself, so the elapsed time
  // has to show that it took effect at 3 seconds.
  EXPECT_LT(virtual_elapsed_us(), 4 * second);
}

TEST_F(Program, PromptsWhenNoPatternIsGivenAndUsesTheTypedWord) {
  korvel::test::write_slide(dir, "typed", 'A');
  virtual_key_at(2 * second, key_escape);
  // Leading blanks and newlines are skipped and the first word alone is used; its .txt still finds
  // the background typed.DEB.
  EXPECT_EQ(run_typed("  \n " + dir / "typed.txt" + "  ignored words\n"), exit_shown);
  EXPECT_EQ(virtual_output(), prompt_text + exit_banner_text());
}

TEST_F(Program, NoPromptWhenPatternsAreGiven) {
  options.patterns = {dir / "none"};
  EXPECT_EQ(run_typed("whatever"), exit_no_files);
  EXPECT_EQ(virtual_output().find("Enter path"), std::string::npos);
}

TEST_F(Program, TypedWordsThatAreMissingOrTooLong) {
  struct Case {
    std::string typed;
    int status;
    bool screen_taken;
  };
  // 79 characters is the longest word taken: it goes on to the search and matches nothing, while
  // 80 are refused before the screen is touched. No word at all ends like a search without a
  // match.
  const Case cases[] = {
      {"", exit_no_files, true},
      {" \n\t ", exit_no_files, true},
      {std::string(79, 'w'), exit_no_files, true},
      {std::string(80, 'w') + "\n", exit_usage, false},
  };
  for (const Case& c : cases) {
    korvel::test::reset_machine();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_typed(c.typed), c.status) << c.typed.size();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pc_state().show_started, c.screen_taken) << c.typed.size();
    // rfind from position 0 asks whether the output begins with the prompt.
    EXPECT_EQ(virtual_output().rfind(prompt_text, 0), 0u);
    EXPECT_EQ(err.find("79") != std::string::npos, c.status == exit_usage) << err;
  }
}

TEST_F(Program, APatternTooLongForTheHostIsRefusedBeforeTheScreenIsTaken) {
  // One pattern that is too long refuses the whole run, even after an acceptable one.
  options.patterns = {dir / "ok", std::string(5000, 'p')};
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_program(options), exit_usage);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("4095"), std::string::npos);
  EXPECT_FALSE(pc_state().show_started);
}

TEST_F(Program, SeedsFromTheOptionOrTheLowBitsOfTheTimeOfDay) {
  options.patterns = {dir / "none"};
  const std::int64_t hours_20 = 20LL * 3600;  // 72000 seconds; low 16 bits 6464
  struct Case {
    bool has_seed;
    std::uint32_t seed;
    std::uint32_t expected_seed;
  };
  // The second seed needs more than 16 bits and must arrive whole; just the time of day is cut to
  // its low 16 bits.
  const Case cases[] = {{true, 1234, 1234}, {true, 0x12345678, 0x12345678}, {false, 0, 6464}};
  for (const Case& c : cases) {
    korvel::test::reset_machine(hours_20 * second);
    options.has_seed = c.has_seed;
    options.seed = c.seed;
    run_program(options);
    // The seed is compared through the next number drawn, which works because a run that finds no
    // files draws none.
    int after_run = next_random();
    seed_random(c.expected_seed);
    EXPECT_EQ(after_run, next_random()) << c.expected_seed;
  }
}

TEST_F(Program, MousePresenceIsTheLowByteOfTheReset) {
  options.patterns = {dir / "none"};
  // A mouse driver answers a reset with 0xFFFF, whose low byte 0xFF is what the state keeps, not a
  // plain 1.
  const std::pair<bool, int> cases[] = {{true, 0xFF}, {false, 0}};
  for (const auto& [installed, present] : cases) {
    korvel::test::reset_machine();
    virtual_set_mouse(installed);
    run_program(options);
    EXPECT_EQ(viewer_state.mouse_present, present);
  }
}

}  // namespace
}  // namespace korvel::test
