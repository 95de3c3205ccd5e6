// korvel-deck export SLIDE.DEB OUT.ans|.bin|.xb
#include <cstdio>
#include <string>

#include "art/writers.h"
#include "deck/arguments.h"
#include "deck/art_commands.h"
#include "deck/file_io.h"
#include "deck/slide_files.h"
#include "show/collect.h"
#include "text/lower_case.h"
#include "text/shown_safely.h"

namespace korvel::deck {
namespace {

constexpr const char* export_usage =
    "Usage: korvel-deck export SLIDE.DEB OUT.ans|OUT.bin|OUT.xb\n"
    "Writes a slide's background for the ANSI-art editors (Moebius, PabloDraw, icy_draw) as ANSI\n"
    "art, BinaryText or XBin, with a SAUCE record: 80 x 25, what the art's own record said when\n"
    "korvel-deck import kept it in the slide (else the slide's name as the title and the font\n"
    "IBM VGA), and the iCE-colour flag from field 6 of the slide's text file (NAME.DET).\n"
    "Warnings: no text file beside the slide (bit 7 is written as blinking); in .ans, cells\n"
    "holding 09 0A 0D 1A or 1B, which an .ANS file reads as a tab, a line end, its end and an\n"
    "escape: they keep their colours and are written as F8 08 0E 10 11.\n"
    "Exit status: 0 written, 1 a file cannot be read or written, 2 a usage error.\n";

int fail(const std::string& text, int status) { return command_error("export", text, status); }

// Bit 7 of the slide means what field 6 of its text file says; without a
// text file the show reads beside it, it blinks, as in the show.
bool bright_background(const std::string& slide) {
  // Any nonzero value of the field counts as bright. A failed read costs a warning, not the
  // export.
  SlideHeader header;
  if (read_text_header(text_path_for(slide), header)) return header.bright_background != 0;
  std::fprintf(stderr,
               "warning: no text file the show reads beside %s: attribute bit 7 is written as "
               "blinking\n",
               slide.c_str());
  return false;
}

// What the art's record said of the picture, kept in the background by
// korvel-deck import; a record of the slide's name and the VGA font when
// there is none.
art::Sauce record_for(const std::string& slide) {
  std::string bytes, error;
  art::Sauce sauce;
  // A failed read is not reported: the record stays at its defaults and the two fallbacks below
  // fill it in.
  if (read_whole_file(slide, bytes, error)) sauce = background_sauce(bytes);
  // A SAUCE title field holds 35 characters, so a longer stem is cut. Title and font fall back
  // separately: a record with a font but no title keeps its font.
  if (sauce.title.empty()) sauce.title = file_stem(slide).substr(0, 35);
  if (sauce.font.empty()) sauce.font = "IBM VGA";
  return sauce;
}

void warn_stand_ins(int stand_ins) {
  if (stand_ins == 0) return;
  std::fprintf(
      stderr,
      "warning: %d cells hold characters an .ANS file cannot (09 0A 0D 1A 1B, read as tab, "
      "line end, end of file and escape): written as F8 08 0E 10 11 (° ◘ ♫ ► ◄)\n",
      stand_ins);
}

}  // namespace

int export_command(int argc, char** argv) {
  Arguments arguments;
  std::string error;
  // A false return means the command ends here, with the exit status left in `status`. Export has
  // no options of its own, hence the null rule list of length 0.
  if (int status = 0;
      !read_command_line("export", argc, argv, nullptr, 0, export_usage, arguments, status))
    return status;
  if (arguments.words.size() != 2) return fail("give SLIDE.DEB and OUT.ans, OUT.bin or OUT.xb", 2);
  std::string slide = arguments.words[0], out = arguments.words[1];
  // Lower-cased first, so OUT.ANS works like OUT.ans. The test below lets three endings through,
  // and each matches exactly one of the writers further down, so `bytes` is filled once.
  std::string extension = lower_case(file_extension(out));
  if (extension != ".ans" && extension != ".bin" && extension != ".xb")
    return fail(shown_safely(out) + ": the name must end in .ans, .bin or .xb", 2);
  Screen screen;
  // Loaded before the output is touched, so a slide that cannot be read leaves an existing output
  // file as it was.
  if (!read_background(slide, screen))
    return fail(
        shown_safely(slide) + ": the show cannot load it as a background (4007 bytes or more)", 1);
  art::Canvas canvas = art::canvas_from_screen(screen);
  art::Sauce sauce = record_for(slide);
  // The kept record may disagree with the slide's text file about bit 7, and the text file wins.
  // The iCE bit is therefore cleared before it is set again; the other flag bits of the art's
  // record pass through unchanged.
  sauce.flags = (sauce.flags & ~art::sauce_ice_colours) |
                (bright_background(slide) ? art::sauce_ice_colours : 0);
  std::string bytes;
  // Handed to write_ans alone, so it stays 0 for .bin and .xb and warn_stand_ins then prints
  // nothing.
  int stand_ins = 0;
  if (extension == ".ans") bytes = art::write_ans(canvas, sauce, stand_ins);
  if (extension == ".bin") bytes = art::write_bin(canvas, sauce);
  if (extension == ".xb") bytes = art::write_xbin(canvas, sauce);
  warn_stand_ins(stand_ins);
  // The slide and its text file are named as inputs, so an output path that is one of them is
  // refused instead of replacing the source.
  if (!write_whole_file(out, bytes, error, {slide, text_path_for(slide)}))
    return fail(shown_safely(out) + ": " + error, 1);
  std::printf("wrote %s (80 x 25%s)\n", shown_safely(out).c_str(),
              sauce.flags & art::sauce_ice_colours ? ", iCE colours" : "");
  // A .BIN has no width of its own: readers that skip the record take 160.
  if (extension == ".bin")
    std::printf("  its SAUCE record gives the width: ansilove reads it with -S (ansilove -S %s)\n",
                shown_safely(out).c_str());
  return 0;
}

}  // namespace korvel::deck
