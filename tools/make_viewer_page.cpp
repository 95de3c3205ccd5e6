// Writes the broadcast's viewer page: make_viewer_page SCRIPT.js OUT.html.
// The page carries the HTML export's style and cell looks and the script;
// its server gives it the VGA font as korvel-vga.ttf.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "export/viewer_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_viewer_page SCRIPT.js OUT.html\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream script;
  script << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "make_viewer_page: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << korvel::viewer_page("korvel-vga.ttf", script.str());
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_viewer_page: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
