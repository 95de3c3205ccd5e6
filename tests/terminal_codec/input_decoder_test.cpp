/*
 * Feeds raw terminal bytes to the decoder and compares the events it hands back. decode() passes
 * one read with its time in microseconds and returns what that read completed; decode_all() adds a
 * long quiet, which settles bytes still waiting. The table of cases runs through decode_all() with
 * a fresh decoder, while the timing tests keep one InputDecoder across reads, because an
 * unfinished sequence lives in it between calls.
 */
#include "terminal_codec/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"

namespace korvel::test {
namespace {

// Events are compared whole, so the fields a kind does not use have to be 0 here as in the
// decoder's output.
InputEvent key(KeyCode code) { return {InputKind::key, code, 0, 0, 0}; }
InputEvent motion(int dx, int dy) { return {InputKind::motion, 0, dx, dy, 0}; }
InputEvent press(int button) { return {InputKind::press, 0, 0, 0, button}; }
InputEvent answer() { return {InputKind::answer, 0, 0, 0, 0}; }

std::vector<InputEvent> decode(InputDecoder& d, std::string_view bytes, std::int64_t now) {
  std::vector<InputEvent> out;
  decode_input(d, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), now, out);
  return out;
}

// All bytes at once, then a long quiet: what a user sees.
std::vector<InputEvent> decode_all(std::string_view bytes) {
  InputDecoder d;
  std::vector<InputEvent> out = decode(d, bytes, 0);
  // The quiet must last longer than escape_timeout_us, or a lone Esc would still be waiting; its
  // key is added to the events already in out.
  decode_idle(d, 1'000'000, escape_timeout_us, out);
  return out;
}

struct Case {
  const char* name;
  // A std::string, because the nul case needs an explicit length of 2; a plain char pointer would
  // end at its first byte.
  std::string bytes;
  std::vector<InputEvent> events;
};

// GoogleTest finds this by argument-dependent lookup and shows the label when a case fails.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Decoder : public ::testing::TestWithParam<Case> {};

TEST_P(Decoder, SequenceGivesEvents) { EXPECT_EQ(decode_all(GetParam().bytes), GetParam().events); }

// In the mouse cases one column or row counts 8 units, so going from 10;10 to 12;9 gives
// motion(16, -8). The first report only sets the position and gives no motion. Terminal buttons 0,
// 2 and 1 come out as 0, 1 and 2, and a release, with its small m, gives nothing. X10 reports add
// 32 to each value: #"! means 3, 2, 1, a move to column 2, hence motion(8, 0).
INSTANTIATE_TEST_SUITE_P(
    Keys, Decoder,
    ::testing::Values(
        Case{"letters", "aZ ~", {key('a'), key('Z'), key(' '), key('~')}},
        Case{"enter tab backspace", "\r\t\x7f\b", {key(13), key(9), key(8), key(8)}},
        Case{"control letter", "\x03\x1a", {key(3), key(26)}},
        Case{"nul is dropped", std::string("\0x", 2), {key('x')}},
        Case{"lone esc", "\x1b", {key(keys::escape)}},
        Case{"esc esc", "\x1b\x1b", {key(keys::escape), key(keys::escape)}},
        Case{"esc then a letter", "\x1bx", {key(keys::escape), key('x')}},
        Case{"xterm ss3 f1-f4",
             "\x1bOP\x1bOQ\x1bOR\x1bOS",
             {key(keys::f1), key(keys::f2), key(keys::f3), key(keys::f4)}},
        Case{"xterm csi f1-f4",
             "\x1b[1;5P\x1b[1;2Q\x1b[R\x1b[1;3S",
             {key(keys::f1), key(keys::f2), key(keys::f3), key(keys::f4)}},
        Case{"vt220 f5-f12",
             "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
             {key(keys::f5), key(keys::f6), key(keys::f7), key(keys::f8), key(keys::f9),
              key(keys::f10), key(keys::f11), key(keys::f12)}},
        Case{"rxvt f1-f4",
             "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
             {key(keys::f1), key(keys::f2), key(keys::f3), key(keys::f4)}},
        Case{"rxvt modifiers",
             "\x1b[11^\x1b[2$\x1b[3@\x1b[7~\x1b[8~",
             {key(keys::f1), key(keys::insert), key(keys::del), key(keys::home), key(keys::end)}},
        Case{"linux console f1-f5",
             "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
             {key(keys::f1), key(keys::f2), key(keys::f3), key(keys::f4), key(keys::f5)}},
        Case{"arrows csi and ss3",
             "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOD",
             {key(keys::up), key(keys::down), key(keys::right), key(keys::left), key(keys::up),
              key(keys::left)}},
        Case{"modified arrows",
             "\x1b[1;5A\x1b[1;2B\x1b[c\x1bOd",
             {key(keys::up), key(keys::down), key(keys::right), key(keys::left)}},
        Case{"editing keys",
             "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[H\x1b[F\x1bOH\x1bOF",
             {key(keys::home), key(keys::insert), key(keys::del), key(keys::end),
              key(keys::page_up), key(keys::page_down), key(keys::home), key(keys::end),
              key(keys::home), key(keys::end)}},
        Case{"modified editing keys", "\x1b[5;5~\x1b[3;2~", {key(keys::page_up), key(keys::del)}},
        Case{"unknown sequences dropped whole",
             "\x1b[99~\x1b[?1;2c\x1b[>0;276;0c\x1b[1;2;3;4;5Xk",
             {answer(), key('k')}},
        Case{"device attributes answers, short and overlong, among keys",
             "a\x1b[?6c\x1b[A\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29;42cb",
             {key('a'), answer(), key(keys::up), answer(), key('b')}},
        Case{"a question-mark sequence without the c is no answer",
             "\x1b[?1;2R\x1b[?25hq",
             {key('q')}},
        // The keypad's Enter in application mode is Enter, and no mouse report.
        Case{"keypad enter", "\x1bOMa\x1bOM", {key(13), key('a'), key(13)}},
        Case{"unknown ss3 dropped", "\x1bOzq", {key('q')}},
        Case{"overlong sequence dropped whole", "\x1b[" + std::string(100, '1') + "~z", {key('z')}},
        Case{"control byte breaks a sequence", "\x1b[1\r", {key(13)}},
        Case{"esc breaks a sequence", "\x1b[1\x1b[A", {key(keys::up)}},
        Case{"utf-8 to cp437",
             "\xc3\xa9\xe2\x94\x80\xe2\x98\xba\xc2\xa0",
             {key(0x82), key(0xC4), key(0xFF)}},
        // U+2190 is the picture of byte 0x1B: typed, it must not end the show.
        Case{"pictures of control bytes are no keys",
             "\xe2\x86\x90\xe2\x99\xaa\xe2\x97\x98\xe2\x8c\x82x",
             {key('x')}},
        Case{"utf-8 without a pc glyph dropped", "\xe2\x82\xac\xf0\x9f\x98\x80!", {key('!')}},
        Case{"broken utf-8 dropped", "\xc3x\xa9\xff", {key('x')}},
        Case{"sgr mouse presses",
             "\x1b[<0;5;5M\x1b[<0;5;5m\x1b[<2;5;5M\x1b[<1;5;5M",
             {press(0), press(1), press(2)}},
        Case{"sgr mouse motion",
             "\x1b[<35;10;10M\x1b[<35;12;9M\x1b[<32;12;11M",
             {motion(16, -8), motion(0, 16)}},
        Case{"sgr mouse wheel",
             "\x1b[<64;1;1M\x1b[<65;1;1M\x1b[<66;1;1M",
             {motion(0, -8), motion(0, 8)}},
        Case{"press elsewhere moves first", "\x1b[<35;1;1M\x1b[<0;2;1M", {motion(8, 0), press(0)}},
        Case{"x10 mouse", "\x1b[M !!\x1b[M#\"!", {press(0), motion(8, 0)}}));

// One microsecond before the limit the Esc must still be held. The deadline counts from its
// arrival at 1000, and is -1 once the arrow is complete and nothing waits.
TEST(DecoderTiming, EscWaitsForTheRestOfASequence) {
  InputDecoder d;
  std::vector<InputEvent> out = decode(d, "\x1b", 1000);
  decode_idle(d, 1000 + escape_timeout_us - 1, escape_timeout_us, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(decoder_deadline(d, escape_timeout_us), 1000 + escape_timeout_us);
  out = decode(d, "[A", 20'000);
  EXPECT_EQ(out, std::vector<InputEvent>{key(keys::up)});
  EXPECT_EQ(decoder_deadline(d, escape_timeout_us), -1);
}

// The limit itself already counts as over. The decoder must forget the Esc when it gives out the
// key, so that [ and A become plain keys.
TEST(DecoderTiming, LoneEscIsTheKeyOnceTheWaitIsOver) {
  InputDecoder d;
  std::vector<InputEvent> out = decode(d, "\x1b", 1000);
  decode_idle(d, 1000 + escape_timeout_us, escape_timeout_us, out);
  EXPECT_EQ(out, std::vector<InputEvent>{key(keys::escape)});
  out = decode(d, "[A", 200'000);  // too late to belong to that Esc
  EXPECT_EQ(out, (std::vector<InputEvent>{key('['), key('A')}));
}

// Unlike a lone Esc, a sequence cut short gives no event. Its state must go too, or the late 5A
// would complete it as an up arrow.
TEST(DecoderTiming, UnfinishedSequenceIsDroppedAfterTheWait) {
  InputDecoder d;
  std::vector<InputEvent> out = decode(d, "\x1b[1;", 0);
  decode_idle(d, escape_timeout_us, escape_timeout_us, out);
  EXPECT_TRUE(out.empty());
  out = decode(d, "5Ax", escape_timeout_us + 1);
  EXPECT_EQ(out, (std::vector<InputEvent>{key('5'), key('A'), key('x')}));
}

// Every split of a stream into two reads decodes as the whole stream does.
TEST(DecoderTiming, SequencesSplitAcrossReads) {
  const std::string stream =
      "a\x1b[15;2~\x1bOP\xe2\x94\x80\x1b[<0;3;4M\x1b[<35;4;4M\x1b[[B\x1b[M !!z";
  const std::vector<InputEvent> whole = decode_all(stream);
  // The ten are a, F5, F1, the line glyph, press, motion(8, 0), F2, motion(-24, -24), press and z.
  // The X10 press at column 1, row 1 follows a report at 4;4, so a move of three cells each way
  // comes before it.
  ASSERT_EQ(whole.size(), 10u);
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    InputDecoder d;
    std::vector<InputEvent> out = decode(d, std::string_view(stream).substr(0, cut), 0);
    // The pause has to stay under escape_timeout_us, or a cut inside a sequence would lose its
    // first half and turn the second into letters.
    decode_idle(d, 10'000, escape_timeout_us, out);  // a short pause between the reads
    std::vector<InputEvent> rest = decode(d, std::string_view(stream).substr(cut), 20'000);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_EQ(out, whole) << "split at " << cut;
  }
}

}  // namespace
}  // namespace korvel::test
