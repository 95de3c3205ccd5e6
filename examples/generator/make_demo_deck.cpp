// make_demo_deck: writes the demo slides into a folder, then checks them.
//
//   make_demo_deck [--sources DIR] OUTDIR   build the deck from DIR (the
//                                           folder examples/generator/sources
//                                           of the current one by default)
//   make_demo_deck --check DIR              only check the slides in DIR
//
// The output depends on nothing but the sources, so a run gives the same
// bytes every time.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "art/import.h"
#include "deck/file_io.h"
#include "deck/slide_check.h"
#include "deck/text_source.h"
#include "examples/generator/deck_canvas.h"
#include "examples/generator/deck_designs.h"
#include "slides/slide_text.h"

namespace korvel::demo {
namespace {

using namespace korvel::deck;

enum class Picture { welcome, tour, brief, colours, bright, blink, formats, end, imported };

struct SlidePlan {
  const char* name;
  Picture picture;
};

// Name order is show order.
constexpr SlidePlan plan[] = {
    {"01WELCOM", Picture::welcome}, {"02TOUR", Picture::tour},     {"03SHORT", Picture::brief},
    {"04COLOUR", Picture::colours}, {"05BRIGHT", Picture::bright}, {"06BLINK", Picture::blink},
    {"07FORMAT", Picture::formats}, {"08THEEND", Picture::end},    {"09ARTIST", Picture::imported},
};

Canvas draw_picture(Picture picture, Window window) {
  switch (picture) {
    case Picture::welcome:
      return welcome_picture(window);
    case Picture::tour:
      return tour_picture(window);
    case Picture::brief:
      return short_picture(window);
    case Picture::colours:
      return colour_picture(window);
    case Picture::bright:
      return bright_picture(window);
    case Picture::blink:
      return blink_picture(window);
    case Picture::formats:
      return format_picture(window);
    case Picture::end:
      return end_picture(window);
    case Picture::imported:
      break;  // read from the slide's .ans source by make_slide
  }
  return Canvas{};
}

bool read_source(const std::string& path, std::string& out) {
  std::string error;
  if (read_whole_file(path, out, error)) return true;
  std::fprintf(stderr, "make_demo_deck: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

bool write_file(const std::string& path, std::string_view bytes) {
  std::string error;
  if (write_whole_file(path, bytes, error)) return true;
  std::fprintf(stderr, "make_demo_deck: cannot write %s: %s\n", path.c_str(), error.c_str());
  return false;
}

// A background drawn in an art editor, as korvel-deck import reads it, and
// its SAUCE record.
bool import_picture(const std::string& path, Canvas& canvas, korvel::art::Sauce& sauce) {
  std::string bytes;
  if (!read_source(path, bytes)) return false;
  korvel::art::ArtImage image = korvel::art::import_art(bytes, ".ans");
  if (!image.error.empty()) {
    std::fprintf(stderr, "make_demo_deck: cannot import %s: %s\n", path.c_str(),
                 image.error.c_str());
    return false;
  }
  canvas = korvel::art::screen_from_canvas(image.canvas, 0);
  sauce = image.sauce;
  return true;
}

// The text from its source, and the window its header places.
bool make_text(const std::string& source_path, std::string& bytes, Window& window) {
  std::string source, error;
  if (!read_source(source_path, source)) return false;
  korvel::SlideTextFile text;
  if (!build_text_file(source, bytes, error) ||
      !korvel::parse_text_file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                               text)) {
    if (error.empty()) error = "the header is not seven comma-separated numbers";
    std::fprintf(stderr, "make_demo_deck: %s: %s\n", source_path.c_str(), error.c_str());
    return false;
  }
  const korvel::SlideHeader& h = text.header;
  window = Window{h.page_lines, h.line_width, h.top_row, h.left_column};
  return true;
}

bool make_slide(const SlidePlan& slide, const std::string& sources, const std::string& out) {
  std::string text;
  Window window{};
  if (!make_text(sources + "/" + slide.name + ".txt", text, window)) return false;
  std::string base = out + "/" + slide.name;
  Canvas picture = draw_picture(slide.picture, window);
  korvel::art::Sauce sauce;
  if (slide.picture == Picture::imported &&
      !import_picture(sources + "/" + slide.name + ".ans", picture, sauce))
    return false;
  return write_file(base + ".DET", text) &&
         write_file(base + ".DEB", background_file(picture, sauce));
}

// The slides as the show would take them from the folder, checked as
// `korvel-deck check DIR/*.DEB` checks them.
int check(const std::string& directory) { return check_patterns({directory + "/*.DEB"}, stderr); }

int usage() {
  std::fprintf(stderr,
               "usage: make_demo_deck [--sources DIR] OUTDIR\n"
               "       make_demo_deck --check DIR\n");
  return 2;
}

}  // namespace

int run(int argc, char** argv) {
  std::string sources = KORVEL_DECK_SOURCES;
  std::string_view first = argc > 1 ? argv[1] : "";
  if (argc == 3 && first == "--check") return check(argv[2]);
  if (argc == 4 && first == "--sources") {
    sources = argv[2];
  } else if (argc != 2 || first.starts_with("-")) {
    return usage();
  }
  std::string out = argv[argc - 1];
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "make_demo_deck: cannot make %s: %s\n", out.c_str(),
                 error.message().c_str());
    return 1;
  }
  for (const SlidePlan& slide : plan) {
    if (!make_slide(slide, sources, out)) return 1;
  }
  return check(out);
}

}  // namespace korvel::demo

int main(int argc, char** argv) { return korvel::demo::run(argc, argv); }
