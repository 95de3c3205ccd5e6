// The console's line protocol: fields, messages, key requests, line cutting
// and socket names.
#include <gtest/gtest.h>

#include <string>

#include "console/console_protocol.h"

namespace korvel::test {
namespace {

// Each path must survive the trip into a word and back, and the word must hold nothing that could
// split a line or its fields. The paths try a space, a line feed, a backslash, which itself starts
// an escape, ESC, DEL, valid UTF-8 and bytes that are not valid UTF-8.
TEST(ConsoleProtocol, FieldsKeepEveryByteOfAPathInOneWord) {
  const std::string paths[] = {
      "deck/01INTRO.DEB", "my talk/a.deb", "line\nend.DEB",   "back\\slash.DEB",
      "\x1b[31m.DEB",     "del\x7f.DEB",   "caf\xc3\xa9.DEB", "\xff\xfe.DEB",
  };
  for (const std::string& path : paths) {
    const std::string word = escape_field(path);
    for (char c : word) {
      // Without the cast, bytes such as C3 would be negative where char is signed, and would fail
      // this comparison although they may stand unescaped.
      EXPECT_GT(static_cast<unsigned char>(c), 0x20) << path;
      EXPECT_NE(c, '\x7f') << path;
    }
    std::string back;
    ASSERT_TRUE(unescape_field(word, &back)) << word;
    EXPECT_EQ(back, path);
  }
  // The exact form counts, not only the round trip: a backslash, x and two hex digits, the letters
  // in upper case.
  EXPECT_EQ(escape_field("a b\\"), "a\\x20b\\x5C");
}

TEST(ConsoleProtocol, BadFieldsAreRefused) {
  // One fault to a word: a single hex digit, a letter other than x, G as a digit, a bare space, an
  // escaped NUL, a raw ESC, and a backslash with nothing after it.
  const std::string words[] = {"\\x4", "\\y41", "\\x4G", "a b", "\\x00", "\x1b", "ok\\"};
  for (const std::string& word : words) {
    std::string bytes;
    EXPECT_FALSE(unescape_field(word, &bytes)) << word;
  }
}

TEST(ConsoleProtocol, TheShowsLinesReadBack) {
  // hello_line ends with a line feed, but the parser wants the line as take_line hands it out,
  // without one, so the last byte is cut off.
  ShowMessage m = parse_show_message(hello_line(65'000).substr(0, hello_line(65'000).size() - 1));
  EXPECT_EQ(m.kind, ShowMessageKind::hello);
  EXPECT_EQ(m.version, console_protocol_version);
  EXPECT_EQ(m.elapsed_ms, 65'000);
  m = parse_show_message("slide 2 3 /talk/my\\x20deck/B.DEB");
  EXPECT_EQ(m.kind, ShowMessageKind::slide);
  EXPECT_EQ(m.index, 2);
  EXPECT_EQ(m.count, 3);
  EXPECT_EQ(m.path, "/talk/my deck/B.DEB");
  m = parse_show_message("page 10 5 50");
  EXPECT_EQ(m.kind, ShowMessageKind::page);
  EXPECT_EQ(m.top_line, 10);
  EXPECT_EQ(m.page_lines, 5);
  EXPECT_EQ(m.line_count, 50);
  EXPECT_EQ(parse_show_message("next /a/C.DEB").path, "/a/C.DEB");
  EXPECT_EQ(slide_line(1, 60, "a b"), "slide 1 60 a\\x20b\n");
  EXPECT_EQ(page_line(0, 10, 31), "page 0 10 31\n");
  m = parse_show_message("entry 60 /talk/my\\x20deck/Z.DEB");
  EXPECT_EQ(m.kind, ShowMessageKind::entry);
  EXPECT_EQ(m.index, 60);
  EXPECT_EQ(m.path, "/talk/my deck/Z.DEB");
  EXPECT_EQ(entry_line(3, "a b"), "entry 3 a\\x20b\n");
  EXPECT_EQ(goto_line(5), "goto 5\n");
}

TEST(ConsoleProtocol, MalformedLinesAreUnknown) {
  // Fields are parted by exactly one space and the last one ends the line, so a doubled space, a
  // trailing space, a carriage return and an extra word are refused like a missing field.
  const std::string lines[] = {
      "",
      "bogus",
      "slide 0 3 a",
      "slide 4 3 a",
      "slide 1 3",
      "slide -1 3 a",
      "slide 1 3 a b",
      "slide x 3 a",
      "page 1 0 5",
      "page 1 5",
      "hello 1",
      "hello 1 -5",
      "end extra",
      "busy ",
      "next",
      "page 1 5 99999999999",
      "slide 1  3 a",
      "hello 1 1\r",
      "entry 0 a",
      "entry 61 a",
      "entry 1",
      "entry 1 a b",
  };
  for (const std::string& line : lines) {
    EXPECT_EQ(parse_show_message(line).kind, ShowMessageKind::unknown) << line;
  }
  // Both bare words are read, so "end extra" and "busy " above fail for what follows the word.
  EXPECT_EQ(parse_show_message("end").kind, ShowMessageKind::end);
  EXPECT_EQ(parse_show_message("busy").kind, ShowMessageKind::busy);
}

// Every number is read within the range a show can reach, so that nothing
// the console works out from them (the last line shown, the page count) can
// overflow, whatever a peer sends.
TEST(ConsoleProtocol, EveryNumberIsCheckedAgainstItsRange) {
  // The pairs sit on both sides of the limits: 4000 lines, 60 slides, 2^50 ms. 2147483600 + 100
  // would overflow a 32-bit int, and 4294967296 is 2^32, which would become 0 if it were cut to 32
  // bits. A text of 0 lines is allowed, a page of 0 lines is not.
  const std::pair<const char*, bool> lines[] = {
      {"page 2147483647 2147483647 2147483647", false},
      {"page 2147483600 100 2147483647", false},
      {"page 4294967296 1 1", false},
      {"page 4001 1 4000", false},
      {"page 0 4001 1", false},
      {"page 0 1 4001", false},
      {"page 3999 4000 4000", true},
      {"page 0 1 0", true},
      {"slide 61 61 a", false},
      {"slide 1 61 a", false},
      {"slide 2147483647 2147483647 a", false},
      {"slide 60 60 a", true},
      {"hello 65536 0", false},
      {"hello 1 1125899906842625", false},  // 2^50 + 1 ms
      {"hello 1 1125899906842624", true},
  };
  for (const auto& [line, read] : lines) {
    EXPECT_EQ(parse_show_message(line).kind != ShowMessageKind::unknown, read) << line;
  }
  // What the show sends is checked the same way.
  EXPECT_TRUE(page_numbers_fit(3999, 4000, 4000));
  EXPECT_FALSE(page_numbers_fit(-1, 5, 50));
  EXPECT_FALSE(page_numbers_fit(0, 0, 50));
  EXPECT_TRUE(slide_numbers_fit(60, 60));
  EXPECT_FALSE(slide_numbers_fit(0, 60));
}

TEST(ConsoleProtocol, OnlyTheConsoleKeysArePressed) {
  // A code is the key's scan code in the high byte over a zero low byte, as the BIOS reports keys
  // without a character.
  const std::pair<const char*, KeyCode> pressed[] = {
      {"F5", 0x3F00},   {"F6", 0x4000},  {"PgUp", 0x4900}, {"PgDn", 0x5100},
      {"Home", 0x4700}, {"End", 0x4F00}, {"F9", 0x4300},
  };
  for (const auto& [name, code] : pressed) {
    std::string line = key_line(name);
    ASSERT_EQ(line.back(), '\n');
    line.pop_back();
    EXPECT_EQ(parse_key_request(line), code) << name;
    EXPECT_STREQ(console_key_name(code), name);
  }
  EXPECT_EQ(parse_key_request("key F6"), 0x4000);  // the next slide's scan code
  const std::string refused[] = {"key F1",  "key Esc", "key f6",   "keyF6",
                                 "key  F6", "key F6 ", "press F6", ""};
  // 0 stands for no key, which no code in the table can be mistaken for.
  for (const std::string& line : refused) EXPECT_EQ(parse_key_request(line), 0) << line;
  EXPECT_EQ(console_key_name(0x3B00), nullptr);  // F1
  EXPECT_EQ(console_key_name(0x001B), nullptr);  // Esc
}

TEST(ConsoleProtocol, LinesAreCutWhereverTheBytesSplit) {
  LineReader reader;
  std::string line;
  // No line end has come yet, so the first take fails but keeps the five bytes; the next feed
  // completes that line, brings a whole second one and starts a third.
  feed_lines(reader, "key F", 5);
  EXPECT_FALSE(take_line(reader, 16, &line));
  feed_lines(reader, "6\nkey F5\nke", 11);
  ASSERT_TRUE(take_line(reader, 16, &line));
  EXPECT_EQ(line, "key F6");
  ASSERT_TRUE(take_line(reader, 16, &line));
  EXPECT_EQ(line, "key F5");
  EXPECT_FALSE(take_line(reader, 16, &line));
  EXPECT_EQ(untaken_bytes(reader), "ke");
}

TEST(ConsoleProtocol, ALineLongerThanTheLimitSpoilsTheStream) {
  // The limit of 16 counts the bytes before the line feed, so 16 of them pass with or without it.
  const struct {
    std::string bytes;
    bool overflow;
  } cases[] = {
      {std::string(16, 'a') + "\n", false},
      {std::string(17, 'a') + "\n", true},
      {std::string(17, 'a'), true},  // no line end yet, already too long
      {std::string(16, 'a'), false},
  };
  for (const auto& c : cases) {
    LineReader reader;
    std::string line;
    feed_lines(reader, c.bytes.data(), c.bytes.size());
    take_line(reader, 16, &line);
    EXPECT_EQ(reader.overflow, c.overflow) << c.bytes.size();
    if (!c.overflow) continue;
    // Overflow is final: a good line fed afterwards is not handed out, so the tail of an overlong
    // line cannot pass for a key request.
    feed_lines(reader, "\nkey F6\n", 8);
    EXPECT_FALSE(take_line(reader, 16, &line));
  }
}

TEST(ConsoleProtocol, SocketNames) {
  const std::string long_name(120, 'x');
  // A bare name goes into the runtime directory, which must then be an absolute path; a name with
  // a slash is used as it stands. The 120 bytes are more than a Unix socket address has room for.
  const struct {
    const char* given;
    const char* runtime_dir;
    bool ok;
    const char* path;
  } cases[] = {
      {"talk", "/run/user/1000", true, "/run/user/1000/talk"},
      {"./talk", nullptr, true, "./talk"},
      {"/tmp/s/talk", "/run/user/1000", true, "/tmp/s/talk"},
      {"talk", nullptr, false, ""},
      {"talk", "", false, ""},
      {"talk", "relative/dir", false, ""},
      {"", "/run/user/1000", false, ""},
      {long_name.c_str(), "/run", false, ""},
  };
  for (const auto& c : cases) {
    std::string path, error;
    EXPECT_EQ(console_socket_path(c.given, c.runtime_dir, &path, &error), c.ok) << c.given;
    if (c.ok) {
      EXPECT_EQ(path, c.path);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
}  // namespace korvel::test
