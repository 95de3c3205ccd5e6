/*
 * Checks the text of an asciicast recording: strings escaped as JSON, microsecond times written as
 * seconds, and the fields of the header line. A recording made by cast_text is then read back
 * through read_cast, the tests' own reader. That reader is given broken recordings too, since its
 * acceptance proves little unless it also refuses.
 */
#include "export/asciicast.h"

#include <gtest/gtest.h>

#include "tests/export/tools/cast_reader.h"

namespace korvel::test {
namespace {

// Each byte that is not part of valid UTF-8 becomes its own U+FFFD (EF BF BD): the cut-off
// \xE2\x95 gives two, and \xF4\x90\x80\x80, beyond the last code point, gives four.
TEST(JsonString, KeepsUtf8AndEscapesTheRest) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"\x1b[0m", "\"\\u001b[0m\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\r\b\x7f", "\"\\n\\r\\u0008\\u007f\""},
      {"\u2554\u2591", "\"\u2554\u2591\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // an overlong slash
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
      {"\xE2\x95", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // cut short
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
  };
  for (const Case& c : cases) EXPECT_EQ(json_string(c.in), c.out) << c.in;
}

TEST(CastLines, EventTimesInSecondsWithMicroseconds) {
  EXPECT_EQ(cast_event_line({0, 'o', "x"}), "[0.000000,\"o\",\"x\"]\n");
  EXPECT_EQ(cast_event_line({12'345'678, 'm', "02-TOUR"}), "[12.345678,\"m\",\"02-TOUR\"]\n");
  // A day and a microsecond does not fit in 32 bits, and its fraction needs leading zeros to keep
  // six digits.
  EXPECT_EQ(cast_event_line({86'400'000'001, 'r', "100x30"}), "[86400.000001,\"r\",\"100x30\"]\n");
}

TEST(CastLines, TheHeaderNamesSizeColourModeAndTheVgaTheme) {
  CastHeader header;
  header.width = 100;
  header.height = 30;
  header.timestamp = 1700000000;
  header.term = "xterm-256color";
  header.colors = ColorDepth::palette256;
  const std::string line = cast_header_line(header);
  EXPECT_EQ(line.rfind("{\"version\":2,\"width\":100,\"height\":30,\"timestamp\":1700000000,", 0),
            0u);
  EXPECT_NE(line.find("\"TERM\":\"xterm-256color\",\"KORVEL_COLORS\":\"256\""), std::string::npos);
  // The palette stands in ANSI order, red before blue, and its fourth colour is the VGA's brown,
  // #aa5500.
  EXPECT_NE(line.find("#000000:#aa0000:#00aa00:#aa5500:#0000aa:#aa00aa:#00aaaa:#aaaaaa:"
                      "#555555:#ff5555:#55ff55:#ffff55:#5555ff:#ff55ff:#55ffff:#ffffff"),
            std::string::npos);
  EXPECT_EQ(line.back(), '\n');
  CastRecord cast;
  std::string error;
  // The event times are microseconds here too, so the marker comes at 0.000005 seconds.
  ASSERT_TRUE(
      read_cast(cast_text(header, {{0, 'o', "\x1b[H\u2591"}, {5, 'm', "01-A"}}), cast, error))
      << error;
  EXPECT_EQ(cast.width, 100);
  ASSERT_EQ(cast.events.size(), 2u);
  EXPECT_EQ(cast.events[0].data, "\x1b[H\u2591");
  EXPECT_EQ(cast.events[1].code, 'm');
}

TEST(CastReader, RefusesWhatIsNotAValidCast) {
  const std::string header = "{\"version\":2,\"width\":80,\"height\":25}\n";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "no header"},
      {"{\"version\":3,\"width\":80,\"height\":25}\n", "line 1: version is not 2"},
      {"{\"version\":2,\"width\":0,\"height\":25}\n", "line 1: width and height"},
      {header + "[1.0,\"o\",\"a\"]\n[0.5,\"o\",\"b\"]\n", "line 3: time goes back"},
      {header + "[1.0,\"x\",\"a\"]\n", "line 2: the code is not"},
      {header + "[1.0,\"o\"]\n", "line 2: an event is not"},
      {header + "[1.0,\"o\",\"a\"\n", "line 2: not one JSON value"},
      {header + "[1.0,\"o\",\"a\"] x\n", "line 2: not one JSON value"},
  };
  for (const Case& c : cases) {
    CastRecord cast;
    std::string error;
    EXPECT_FALSE(read_cast(c.text, cast, error)) << c.text;
    // rfind from position 0 matches only at the start, so each case gives just the beginning of
    // its message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace korvel::test
