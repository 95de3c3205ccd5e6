// The art writers on any canvas, and back: a canvas of the input's width and
// cells written as .ANS, .BIN and .XB, each with its SAUCE record, then read
// by the importer as korvel-deck reads them. .BIN and .XB give back every
// cell; .ANS every cell but the characters it writes as stand-ins, which
// come back as their stand-in glyph; the iCE flag and the size survive. A
// background of the input's 4000 bytes goes the same way and back to the
// same screen.
#include <cstdint>
#include <string>

#include "art/import.h"
#include "art/writers.h"
#include "fuzz/checks.h"

using namespace korvel;
using namespace korvel::art;
using korvel::fuzz::check;

namespace {

Cell as_written_in_ans(Cell cell) {
  for (const StandIn& stand_in : ans_stand_ins)
    if (stand_in.character == cell.character) cell.character = stand_in.written_as;
  return cell;
}

void check_round_trip(const Canvas& canvas, bool ice) {
  Sauce sauce;
  sauce.flags = ice ? sauce_ice_colours : 0;
  int stand_ins = 0;
  const std::string ans = write_ans(canvas, sauce, stand_ins);
  const struct {
    std::string bytes;
    const char* extension;
  } files[] = {
      {ans, ".ans"}, {write_bin(canvas, sauce), ".bin"}, {write_xbin(canvas, sauce), ".xb"}};
  int counted = 0;
  for (const Cell& cell : canvas.cells) counted += as_written_in_ans(cell) != cell;
  check(stand_ins == counted, "the .ANS writer miscounts its stand-ins");
  for (const auto& file : files) {
    const ArtImage image = import_art(file.bytes, file.extension);
    check(image.error.empty(), "a written file that cannot be read back");
    check(image.ice == ice, "the iCE flag lost");
    check(image.canvas.width == canvas.width, "the width lost");
    const bool ans_file = file.extension[1] == 'a';
    for (int row = 0; row < canvas.height; ++row) {
      for (int column = 0; column < canvas.width; ++column) {
        const Cell want = canvas.cells[static_cast<std::size_t>(row * canvas.width + column)];
        const Cell got = cell_at(image.canvas, column, row);
        check(got == (ans_file ? as_written_in_ans(want) : want), "a cell that does not read back");
      }
    }
    if (!ans_file) check(image.canvas.height == canvas.height, "the height lost");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool ice = data[0] & 0x80;
  Canvas canvas;
  canvas.width = 1 + data[1] % 200;
  const std::size_t cells = (size - 2) / 2;
  canvas.height = static_cast<int>(cells / static_cast<std::size_t>(canvas.width));
  for (std::size_t i = 0; i < static_cast<std::size_t>(canvas.width) * canvas.height; ++i)
    canvas.cells.push_back(Cell{data[2 + 2 * i], data[3 + 2 * i]});
  if (canvas.height > 0) check_round_trip(canvas, ice);

  // The input as a background, cut or padded to the screen's 4000 bytes.
  Screen screen;
  for (std::size_t i = 0; i < screen.cells.size(); ++i) screen.cells[i] = data[i % size];
  const Canvas background = canvas_from_screen(screen);
  check_round_trip(background, ice);
  const std::string bin = write_bin(background, Sauce{});
  check(screen_from_canvas(import_art(bin, ".bin").canvas, 0).cells == screen.cells,
        "a background that does not come back as its screen");
  return 0;
}
