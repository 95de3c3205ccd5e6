/*
 * Judges a text file that is already parsed, working from the reading the parser left in it. A
 * refused header gives one error and ends the checks, since the later ones build on its numbers.
 * Otherwise the header's numbers, the window's place on the screen and the stored lines are
 * checked in that order, and what they find is reported as warnings.
 */
#include "deck/text_check.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "render/render_line.h"
#include "text/shown_safely.h"
#include "text/utf8.h"

namespace korvel::deck {

namespace {

// Indexed by a number's position in the header, as are `as_read`, `beyond_16_bits` and
// `failed_number`, so the order here must stay that of the header.
constexpr const char* field_names[header_numbers] = {
    "page_lines",   "line_width",        "top_row", "left_column",
    "default_attr", "bright_background", "reserved"};

// Keeps references to the caller's file name and text, so it must not outlive them; only the
// findings are its own.
struct Checker {
  const std::string& file;
  const SlideTextFile& text;
  std::vector<Finding> findings;

  void error(int line, std::string message) {
    findings.push_back(Finding{Severity::error, file, line, std::move(message)});
  }
  void warn(int line, std::string message) {
    findings.push_back(Finding{Severity::warning, file, line, std::move(message)});
  }
};

// Takes an int so that a negative value can stand for the end of the text; other values are cut to
// one byte and quoted.
std::string describe_found(int byte) {
  if (byte < 0) return "the end of the text";
  return "'" + shown_safely(std::string(1, static_cast<char>(byte))) + "'";
}

void check_header_failure(Checker& c) {
  const HeaderReading& h = c.text.reading.header;
  const std::string found = describe_found(h.failed_byte);
  // A missing comma is described by the number before it: failed_number 2 gives "a comma after
  // top_row".
  std::string what = h.failed_at_comma
                         ? "a comma after " + std::string(field_names[h.failed_number])
                         : std::string(field_names[h.failed_number]) + " (a number)";
  std::string message = "the header needs seven numbers split by commas: " + what +
                        " was expected, " + found + " found; the show ends at this slide";
  // `found` is already quoted and escaped, so a tab is matched here as a backslash and a t.
  if (h.failed_at_comma && (found == "' '" || found == "'\\t'"))
    message += " (no blank may stand before a comma)";
  // Only the mark's first byte is tested, and only where the first number was due; an EF further
  // on gets the plain message.
  if (h.failed_number == 0 && !h.failed_at_comma && h.failed_byte == 0xEF)
    message +=
        " (EF BB BF is the mark UTF-8 editors put first in a file: the show reads code page 437, "
        "so save it without the mark, in code page 437)";
  c.error(h.failed_line, message);
}

void check_numbers(Checker& c) {
  const HeaderReading& h = c.text.reading.header;
  for (int i = 0; i < header_numbers; ++i) {
    if (h.beyond_16_bits[i])
      c.warn(1, std::string(field_names[i]) + " does not fit in 16 bits; the show reads it as " +
                    std::to_string(h.as_read[i]));
  }
  const SlideHeader& used = c.text.header;
  // A difference between the number read and the one in use means it was clamped: 5000 read and
  // 4000 used gives this warning.
  if (used.page_lines != h.as_read[0])
    c.warn(1, "page_lines " + std::to_string(h.as_read[0]) +
                  " is brought into 1..4000: " + std::to_string(used.page_lines));
  if (used.line_width != h.as_read[1])
    c.warn(1, "line_width " + std::to_string(h.as_read[1]) +
                  " is brought into 0..80: " + std::to_string(used.line_width));
  if (used.line_width == 0) c.warn(1, "line_width is 0: the window shows no text");
  // Masking gives the attribute shown: 263 becomes 7, and -1 becomes 255.
  if (used.default_attr < 0 || used.default_attr > 255)
    c.warn(1, "default_attr " + std::to_string(used.default_attr) +
                  " is not a byte; the show takes its low 8 bits: " +
                  std::to_string(used.default_attr & 0xFF));
}

void check_geometry(Checker& c) {
  const SlideHeader& h = c.text.header;
  // The label sits on the row just below the window: top_row 1 with 24 lines puts it on row 25,
  // which still fits, and 25 lines put it on 26.
  const int label_row = int{h.top_row} + h.page_lines;
  if (h.top_row < 1 || h.left_column < 1)
    c.warn(1, "the window starts off the screen (top_row and left_column count from 1)");
  if (label_row > screen_rows)
    c.warn(1, "the page label falls below row 25 (top_row + page_lines = " +
                  std::to_string(label_row) + ")");
  // The last column is counted inclusively: width 80 from column 1 ends at 80 and passes, from
  // column 2 it ends at 81 and is reported.
  if (int{h.left_column} + h.line_width - 1 > screen_columns)
    c.warn(1, "the window passes column 80; its rows run on at the left of the next row");
  const std::string& rest = c.text.reading.header.rest;
  if (rest.empty() || rest.back() != '\n')
    c.warn(1,
           "the header line goes on for 9 characters or more after its numbers: "
           "from the tenth on, it is read as the first text line");
}

// What the bytes above 0x7F of a text say of its encoding. Code page 437 box
// drawing makes a valid UTF-8 pair now and then (`─┐` is C4 BF), so UTF-8 is
// taken as likely only when every such byte belongs to a valid sequence and
// there is more than one pair's worth of them: two sequences or more, or one
// of three or four bytes.
struct Utf8Look {
  int sequences = 0;
  bool longer_than_a_pair = false;
  bool invalid = false;
  int first_line = 0;
  std::string first;  // the first sequence's bytes

  bool likely() const { return !invalid && (sequences > 1 || longer_than_a_pair); }
};

// Adds one line to a look that runs over the whole text. `invalid` is never cleared, so a single
// bad sequence settles the answer whatever the other lines hold.
void look_for_utf8(std::string_view bytes, int line, Utf8Look& look) {
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Char c = decode_utf8(bytes.substr(at));
    const std::size_t length = c.length;
    if (!c.valid) {
      look.invalid = true;
      return;
    }
    // True once for the whole text, not once a line, so the later warning points at the first
    // sequence found.
    if (look.sequences++ == 0) {
      look.first_line = line;
      look.first = std::string(bytes.substr(at, length));
    }
    look.longer_than_a_pair |= length > 2;
    at += length;
  }
}

// Gives at most one warning for an escape, from the first case that fits, so the order of the
// cases matters.
void check_escapes(Checker& c, int line, const LineShape& shape, const std::uint8_t* bytes) {
  for (const EscapeReading& e : shape.escapes) {
    std::string sequence(reinterpret_cast<const char*>(bytes) + e.offset,
                         static_cast<std::size_t>(e.length));
    const std::string named = shown_safely(sequence);
    const char last = sequence.back();
    if (!e.bracket) {
      c.warn(line, "the escape " + named + " has no '[' after ESC: it sets no colour");
    } else if (e.parameters == e.unknown && (last == 'm' || last == 'M') && !e.ended) {
      // In ESC[m the m is taken as an unknown parameter and the sequence stays open; tested before
      // the general unclosed case, it gets the more exact advice.
      c.warn(line, "the escape " + named +
                       " changes nothing: its m is read as a parameter (it is not a reset: write "
                       "ESC[0m)");
    } else if (!e.ended) {
      // Needs the line to end in a NUL, for strlen. At most two bytes are quoted and line ends are
      // dropped: "ab" stays, "x" and a newline gives "x", and a bare line end gives nothing to
      // quote.
      const char* after = reinterpret_cast<const char*>(bytes) + e.offset + e.length;
      std::string shown(after, std::min<std::size_t>(std::strlen(after), 2));
      while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
      c.warn(line,
             "the escape " + named + " is not closed by 'm' (each parameter is one character)" +
                 (shown.empty() ? std::string()
                                : ": \"" + shown_safely(shown) + "\" after it shows as text"));
    } else if (e.unknown == e.parameters) {
      c.warn(line, "the escape " + named + " changes nothing");
    }
  }
}

void check_line(Checker& c, const LineReading& read, Utf8Look& utf8) {
  const std::uint8_t* bytes = c.text.storage.data() + read.stored_at;
  const int line = read.file_line;
  if (read.cut)
    c.warn(line,
           "longer than 80 bytes: the show cuts it there and reads the rest as a line of "
           "its own");
  if (read.holds_nul) c.warn(line, "a NUL byte ends the line early");
  const LineShape shape = read_line_shape(bytes);
  if (shape.characters > c.text.header.line_width)
    c.warn(line, std::to_string(shape.characters) + " characters, but the window shows " +
                     std::to_string(c.text.header.line_width));
  check_escapes(c, line, shape, bytes);
  // The view is made from a plain pointer and stops at the first NUL, so bytes behind an early NUL
  // do not count towards the encoding.
  look_for_utf8(reinterpret_cast<const char*>(bytes), line, utf8);
}

void check_lines(Checker& c) {
  const TextReading& reading = c.text.reading;
  Utf8Look utf8;
  // The look is shared by all lines and judged only after the last, since one line alone may hold
  // too few sequences to tell.
  for (const LineReading& read : reading.lines) check_line(c, read, utf8);
  if (utf8.likely())
    c.warn(utf8.first_line, "this looks like UTF-8, but the show reads code page 437: it shows " +
                                as_shown(utf8.first) +
                                " here; convert the file with iconv -f UTF-8 -t CP437");
  // Placed on the file line after the last one kept; back() relies on more_than_read being set
  // only when there are lines.
  if (reading.more_than_read)
    c.warn(reading.lines.back().file_line + 1,
           "the show reads 3999 lines at most; from here on nothing is shown");
  if (reading.short_text && !reading.lines.empty()) {
    const LineReading& last = reading.lines.back();
    // A last line with nothing but blanks loses nothing by staying hidden, so it gets no warning.
    if (read_line_shape(c.text.storage.data() + last.stored_at).nonblank > 0)
      c.warn(last.file_line,
             "the text is no longer than its window, so its last line is never shown: end it "
             "with an empty line");
  }
}

}  // namespace

std::vector<Finding> check_text_file(const std::string& file, const SlideTextFile& text) {
  Checker c{file, text, {}};
  if (!text.reading.header.ok) {
    check_header_failure(c);
    return c.findings;
  }
  check_numbers(c);
  check_geometry(c);
  check_lines(c);
  return c.findings;
}

}  // namespace korvel::deck
