// The broadcast stream for the tests, outside the show:
//   stream_tool messages DIR NAME...   a keyframe of DIR/NAME.cells (and
//                                      NAME.mode), then a delta for each next
//                                      NAME, one message a line
//   stream_tool screen [CELLS]         reads messages (or EventSource "data:"
//                                      lines) and prints the screen they
//                                      build as 25 lines of UTF-8, then the
//                                      mode and the mark; CELLS receives the
//                                      4000 bytes. A delta that does not
//                                      follow the message before is an error.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "broadcast/screen_stream.h"
#include "screen/cp437.h"

namespace {

// Binary mode keeps the cell bytes unaltered. An empty file still counts as read and gives an
// empty string; only a file that cannot be opened returns false, and then out keeps its old value.
bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream bytes;
  bytes << in.rdbuf();
  out = bytes.str();
  return true;
}

// Each message is printed as soon as it is built, so when a later name fails, the lines before it
// have already gone out.
int messages(const std::string& dir, const std::vector<std::string>& names) {
  korvel::StreamScreen before;
  for (std::size_t i = 0; i < names.size(); ++i) {
    korvel::StreamScreen now;
    std::string cells, mode;
    // The size must match exactly: the copy below stops at the end of a shorter string and would
    // leave the remaining cells unset.
    if (!read_file(dir + "/" + names[i] + ".cells", cells) ||
        cells.size() != korvel::screen_bytes) {
      std::fprintf(stderr, "stream_tool: no screen in %s/%s.screen.cells\n", dir.c_str(),
                   names[i].c_str());
      return 1;
    }
    cells.copy(reinterpret_cast<char*>(now.screen.cells.data()), korvel::screen_bytes);
    // The mode file is optional; without it the screen keeps its default mode. Only the start of
    // the text is compared, so a newline after "bright" does no harm, and other content, even
    // none, means blink.
    if (read_file(dir + "/" + names[i] + ".mode", mode)) {
      now.screen.blink_mode = mode.rfind("bright", 0) == 0 ? 0 : 1;
    }
    now.mark = {static_cast<int>(i) + 1, static_cast<int>(names.size()), 0, 0, 0, names[i]};
    // The sequence number is the index of the name, so three names give 0, 1 and 2 on one stream
    // id, the unbroken run that the screen command demands of deltas.
    const korvel::StreamHeader header{i == 0 ? korvel::StreamKind::key : korvel::StreamKind::delta,
                                      0x0123abcd, static_cast<std::uint32_t>(i)};
    std::printf("%s\n", korvel::stream_message(header, now, i == 0 ? nullptr : &before).c_str());
    before = now;
  }
  return 0;
}

int screen(const char* cells_path) {
  korvel::StreamScreen screen;
  korvel::StreamHeader last;
  bool started = false;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("data: ", 0) == 0) line = line.substr(6);
    korvel::StreamHeader header;
    if (!korvel::read_stream_header(line, header)) continue;
    if (header.kind == korvel::StreamKind::delta) {
      // A delta has nothing to build on until a keyframe has been applied, so a capture that
      // begins in the middle of a stream is skipped up to its first keyframe.
      if (!started) continue;
      // After message 4 only message 5 of the same stream may be a delta. Keyframes skip this
      // check since they carry the whole screen, so they may start a new stream or jump ahead.
      if (header.stream != last.stream || header.seq != last.seq + 1) {
        std::fprintf(stderr, "stream_tool: message %u follows %u\n", header.seq, last.seq);
        return 1;
      }
    }
    // An end message neither stops the reading nor touches last, so a keyframe after it carries on
    // as usual.
    if (header.kind == korvel::StreamKind::end) {
      std::printf("(end)\n");
      continue;
    }
    if (!korvel::apply_stream_message(line, screen)) {
      std::fprintf(stderr, "stream_tool: a damaged message (%u)\n", header.seq);
      return 1;
    }
    started = true;
    last = header;
  }
  if (!started) {
    std::fprintf(stderr, "stream_tool: no keyframe came\n");
    return 1;
  }
  for (int row = 0; row < korvel::screen_rows; ++row) {
    std::string text;
    for (int column = 0; column < korvel::screen_columns; ++column) {
      // A cell is two bytes with the character first, hence the factor 2: row 1, column 0 of an
      // 80-column screen is byte 160. The attribute byte is left out of the text.
      text += korvel::cp437_utf8(screen.screen.cells[2 * (row * korvel::screen_columns + column)]);
    }
    std::printf("%s\n", text.c_str());
  }
  std::printf("mode %s\nslide %d of %d %s\nlines %d %d %d\nseq %u\n",
              screen.screen.blink_mode ? "blink" : "bright", screen.mark.slide, screen.mark.slides,
              screen.mark.name.c_str(), screen.mark.top_line, screen.mark.page_lines,
              screen.mark.line_count, last.seq);
  // Reached only when every message was accepted, so a failed run leaves an earlier CELLS file as
  // it was.
  if (cells_path != nullptr) {
    std::ofstream out(cells_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(screen.screen.cells.data()), korvel::screen_bytes);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "messages" && argc >= 4) {
    return messages(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  }
  if (command == "screen" && argc <= 3) return screen(argc == 3 ? argv[2] : nullptr);
  std::fprintf(stderr, "usage: stream_tool messages DIR NAME... | stream_tool screen [CELLS]\n");
  return 2;
}
