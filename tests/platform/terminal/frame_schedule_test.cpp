// Frames against the line, on a clock and a line of the test's own: the
// rate learnt from the answers, where a frame may be cut, and which frame
// goes near an effect's end.
#include "platform/terminal/frame_schedule.h"

#include <gtest/gtest.h>

#include <string>

namespace korvel::test {
namespace {

// Checks the steps that fit frames to a slow terminal line. LineEstimate learns the round trip and
// the rate from pairs of line_asked and line_answered, piece_bytes and piece_end use the rate to
// find where a frame may be split, and frame_goes uses it to send or skip a frame. Answers are
// matched to requests in the order asked. Times are microseconds passed in as plain numbers, so no
// real clock or terminal takes part.
TEST(LineEstimate, TimesTheRoundTripOnTinyRequestsAndTheRateOnLargeOnes) {
  LineEstimate line;
  line_asked(line, 0, 3);
  line_answered(line, 2'000);
  EXPECT_EQ(line.round_trip_us, 2'000);
  EXPECT_EQ(line.bytes_per_us, 0.0);
  line_asked(line, 10'000, 150);  // too few bytes to time either
  line_answered(line, 30'000);
  EXPECT_EQ(line.bytes_per_us, 0.0);
  line_asked(line, 100'000, 12'500);
  line_answered(line, 1'102'000);  // a second on the line, the round trip left out
  EXPECT_DOUBLE_EQ(line.bytes_per_us, 0.0125);
}

TEST(LineEstimate, BytesWrittenWhileTheLineIsBusyCountFromTheAnswerBefore) {
  LineEstimate line;
  line_asked(line, 0, 5'000);
  line_asked(line, 1'000, 5'000);
  line_answered(line, 400'000);
  // Measured from the answer at 400,000 this is 5000 / 400,000 = 0.0125 bytes per us; measured
  // from its own request at 1,000 it would come out at about half that.
  line_answered(line, 800'000);  // the second 5000 bytes took 400 ms, not 799
  EXPECT_NEAR(line.bytes_per_us, 0.0125, 1e-9);
  line_asked(line, 900'000, 5'000);
  line_forget_requests(line);
  line_answered(line, 950'000);  // nothing is owed: nothing changes
  EXPECT_NEAR(line.bytes_per_us, 0.0125, 1e-9);
}

TEST(LinePieces, AreATenthOfASecondOfTheLineOrTheWayThereAndBackAndNeverTiny) {
  LineEstimate line;
  EXPECT_EQ(piece_bytes(line), 0u) << "no rate, no pieces";
  line.bytes_per_us = 0.0125;
  // 100,000 us at 0.0125 bytes per us.
  EXPECT_EQ(piece_bytes(line), 1250u);
  line.round_trip_us = 300'000;
  // The round trip is now longer than a tenth of a second and sets the size: 300,000 * 0.0125.
  EXPECT_EQ(piece_bytes(line), 3750u);
  line.round_trip_us = 2'000;
  line.bytes_per_us = 0.00096;
  // A tenth of a second would be just 96 bytes at this rate, so the lower limit applies.
  EXPECT_EQ(piece_bytes(line), least_piece_bytes);
}

TEST(LinePieces, EndWhereNoSequenceOrCharacterIsCut) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t from, limit, end;
  };
  // The limit counts from the starting place, while the end is a place in the whole string: from 2
  // with limit 3 gives 5. In the first CSI case six bytes would reach into the sequence, so the
  // end falls back to 2. In the last case there is nothing to fall back to, so it passes the limit
  // and stops after the 13-byte sequence.
  const Case cases[] = {
      {"plain text", "abcdefgh", 0, 3, 3},
      {"from a later place", "abcdefgh", 2, 3, 5},
      {"what is left fits", "abcdefgh", 2, 10, 8},
      {"before a CSI, not inside it", "ab\x1b[38;2;1;2;3mcd", 0, 6, 2},
      {"after a CSI", "ab\x1b[1mcd", 0, 6, 6},
      {"before a UTF-8 character, not inside it", "a\xe2\x96\x91\xe2\x96\x91", 0, 3, 1},
      {"after a charset designation", "\x1b(0qq", 0, 3, 3},
      {"no place close enough: the first one after", "\x1b[38;2;1;2;3mx", 0, 4, 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(piece_end(c.bytes, c.from, c.limit), c.end) << c.what;
  }
}

// 12.5 kB/s: a byte takes 80 us, 1250 bytes 100 ms.
FrameChoice on_the_line(std::int64_t now_ms, std::size_t frame, std::size_t final_now,
                        std::size_t final_after, bool first) {
  FrameChoice c;
  c.bytes_per_us = 0.0125;
  c.now_us = c.free_us = now_ms * 1000;
  c.due_us = 500'000;
  c.span_us = 500'000;
  c.frame = frame;
  c.final_now = final_now;
  c.final_after = final_after;
  c.first = first;
  return c;
}

TEST(FrameChoice, WhichFrameGoes) {
  struct Case {
    const char* what;
    FrameChoice choice;
    bool goes;
  };
  // The second case needs 600 + 6,000 bytes, or 528 ms, more than the 500 ms span; in the first,
  // 500 + 5,500 is no more than the final image alone. At 400 ms, 2,500 bytes keep the line busy
  // until 600, past the due time, which is worth it only when they shrink the final image by as
  // much, from 3,000 to 500.
  const Case cases[] = {
      {"an early step that brings the final image closer by its own bytes",
       on_the_line(0, 500, 6'000, 5'500, true), true},
      {"an early step of bytes the final image still needs again: the effect would stretch",
       on_the_line(0, 600, 6'000, 6'000, true), false},
      {"the same effect later, most of its bytes now the final image's own",
       on_the_line(300, 4'000, 6'000, 3'000, true), true},
      {"the first step already went: the span holds no frame back",
       on_the_line(0, 600, 6'000, 6'000, false), true},
      {"near the end, a frame on the line past the due time that brings nothing closer",
       on_the_line(400, 2'500, 3'000, 3'000, false), false},
      {"near the end, the same bytes spent on the final image's own cells",
       on_the_line(400, 2'500, 3'000, 500, false), true},
      {"the last step: the final image itself", on_the_line(480, 3'000, 3'000, 0, true), true},
  };
  for (const Case& c : cases) EXPECT_EQ(frame_goes(c.choice), c.goes) << c.what;
  // The same numbers as the case refused above, so the missing rate alone makes the difference.
  FrameChoice unknown = on_the_line(400, 2'500, 3'000, 3'000, false);
  unknown.bytes_per_us = 0.0;
  EXPECT_TRUE(frame_goes(unknown)) << "a line of unknown rate is sent every frame";
}

}  // namespace
}  // namespace korvel::test
