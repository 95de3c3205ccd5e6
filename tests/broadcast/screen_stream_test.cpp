#include "broadcast/screen_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "text/base64.h"

namespace korvel::test {
namespace {

using namespace std::string_literals;

StreamScreen patterned(std::uint8_t seed) {
  StreamScreen s;
  for (int i = 0; i < screen_bytes; ++i)
    s.screen.cells[i] = static_cast<std::uint8_t>(i * 7 + seed);
  s.mark = {3, 9, 10, 10, 36, "03SHORT.DEB"};
  return s;
}

TEST(ScreenStream, KeyframeCarriesEveryCellTheModeAndTheMark) {
  StreamScreen shown = patterned(1);
  shown.screen.blink_mode = 0;
  const std::string message = stream_message({StreamKind::key, 0xdeadbeef, 42}, shown, nullptr);
  EXPECT_EQ(message.rfind("K1 deadbeef 42 ", 0), 0u) << message.substr(0, 20);
  StreamScreen seen;
  ASSERT_TRUE(apply_stream_message(message, seen));
  EXPECT_EQ(seen, shown);
  StreamHeader header;
  ASSERT_TRUE(read_stream_header(message, header));
  EXPECT_EQ(header.kind, StreamKind::key);
  EXPECT_EQ(header.stream, 0xdeadbeefu);
  EXPECT_EQ(header.seq, 42u);
}

TEST(ScreenStream, DeltasCarryOnlyWhatChangedAndRebuildTheScreen) {
  const StreamScreen first = patterned(1);
  StreamScreen second = first;
  // Cells that stand apart, neighbours, the first and the last cell.
  for (int cell : {0, 500, 501, 503, 1200, 1999}) second.screen.cells[2 * cell + 1] ^= 0x80;
  second.mark.top_line = 11;
  second.screen.blink_mode = 0;
  StreamScreen seen;
  ASSERT_TRUE(apply_stream_message(stream_message({StreamKind::key, 1, 0}, first, nullptr), seen));
  const std::string delta = stream_message({StreamKind::delta, 1, 1}, second, &first);
  EXPECT_EQ(delta.rfind("D1 00000001 1 ", 0), 0u);
  std::string packed;
  ASSERT_TRUE(base64_decode(delta.substr(14), packed));
  EXPECT_LT(delta.size(), 100u);
  ASSERT_TRUE(apply_stream_message(delta, seen));
  EXPECT_EQ(seen, second);
  // An unchanged screen is a delta of no runs, which changes nothing.
  ASSERT_TRUE(
      apply_stream_message(stream_message({StreamKind::delta, 1, 2}, second, &second), seen));
  EXPECT_EQ(seen, second);
}

// A body of the given bytes, packed as the stream packs it.
std::string packed_body(const std::string& bytes) {
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9);
  out.resize(size);
  return base64(out);
}

TEST(ScreenStream, DamagedOrForeignMessagesChangeNothing) {
  const StreamScreen shown = patterned(2);
  const std::string key = stream_message({StreamKind::key, 7, 3}, shown, nullptr);
  const std::string body = key.substr(key.find(' ', 12) + 1);
  std::string not_deflate = base64("not a zlib stream");
  const std::string cases[] = {
      "",
      "hello",
      "K1 0000007 3 " + body,             // a short stream id
      "K1 0000000g 3 " + body,            // not hex
      "K2 00000007 3 " + body,            // another version
      "K1 00000007 " + body,              // no sequence number
      "K1 00000007 99999999999 " + body,  // past 32 bits
      "K1 00000007 3",                    // a keyframe without a body
      "K1 00000007 3 " + body.substr(0, body.size() - 4),
      "K1 00000007 3 " + body + "AAAA",
      "K1 00000007 3 " + not_deflate,
      "K1 00000007 3 !" + body.substr(1),
      // Fewer cells than the map names, more, a map cut short.
      "D1 00000007 3 " +
          packed_body(std::string(12, '\0') + "\xC0" + std::string(249, '\0') + "abc"),
      "D1 00000007 3 " +
          packed_body(std::string(12, '\0') + "\xC0" + std::string(249, '\0') + "abcde"),
      "D1 00000007 3 " + packed_body(std::string(12, '\0') + std::string(100, '\0')),
      // A name longer than the body.
      "D1 00000007 3 " + packed_body(std::string(11, '\0') + "\x10short"s),
      // A keyframe must hold every cell.
      "K1 00000007 3 " +
          packed_body(std::string(12, '\0') + "\xC0" + std::string(249, '\0') + "abcd"),
  };
  for (const std::string& message : cases) {
    StreamScreen seen = patterned(9);
    const StreamScreen before = seen;
    EXPECT_FALSE(apply_stream_message(message, seen)) << message.substr(0, 40);
    EXPECT_EQ(seen, before);
  }
  StreamHeader header;
  EXPECT_TRUE(read_stream_header("E1 00000007 4", header));
  EXPECT_EQ(header.kind, StreamKind::end);
  EXPECT_FALSE(read_stream_header("E1 00000007 4 extra", header));
}

}  // namespace
}  // namespace korvel::test
