/*
 * Uses the installed ansilove program to judge whether a canvas matches a picture. build_atlas has
 * it draw a known sheet, reads the PNG back and takes glyphs and palette from the pixels.
 * differing_cells then draws the canvas's cells from that atlas in memory and compares them with
 * another picture, so the atlas must be built first. Both work in blocks of 8 x 16 pixels.
 */
#include "tests/art/ansilove.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "art/sauce.h"
#include "art/writers.h"
#include "tests/kit/temp_dir.h"

// POSIX leaves this declaration to the program; it is passed on so that the child gets the same
// environment.
extern char** environ;

namespace korvel::test {
namespace {

// The position is not checked here: build_atlas tests the picture's size before calling, and
// differing_cells takes its loop bounds from the picture.
std::uint32_t pixel(const Picture& picture, int x, int y) {
  const std::uint8_t* p = &picture.rgb[3 * (static_cast<std::size_t>(y) * picture.width + x)];
  return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
}

// Rows 0-7 hold the characters 0-255 in white on black; row 8 a full block
// in each of the 16 colours.
korvel::art::Canvas atlas_canvas() {
  korvel::art::Canvas canvas;
  canvas.width = 32;
  for (int c = 0; c < 256; ++c)
    korvel::art::put_cell(canvas, c % 32, c / 32, {static_cast<std::uint8_t>(c), 0x0F});
  for (int k = 0; k < 16; ++k)
    korvel::art::put_cell(canvas, k, 8, {0xDB, static_cast<std::uint8_t>(k)});
  return canvas;
}

// An atlas read wrongly (a shifted picture, another palette) would make every
// comparison pass or fail for nothing: its colours must differ, the full
// block be full, and no two glyphs be alike but the three blanks.
bool atlas_is_sound(const Atlas& atlas, std::string& error) {
  // Sets drop duplicates, so their sizes count distinct entries. The result comes from error
  // alone, which must therefore be empty on entry.
  std::set<std::uint32_t> colours(atlas.palette.begin(), atlas.palette.end());
  std::set<std::array<std::uint8_t, 16>> glyphs(atlas.glyphs.begin(), atlas.glyphs.end());
  std::array<std::uint8_t, 16> full;
  full.fill(0xFF);
  if (colours.size() != 16) error = "the atlas has " + std::to_string(colours.size()) + " colours";
  if (atlas.glyphs[0xDB] != full) error = "the atlas's full block is not full";
  // The three blanks collapse into one entry, so 256 glyphs leave 254.
  if (glyphs.size() != 254) error = "the atlas has " + std::to_string(glyphs.size()) + " glyphs";
  return error.empty();
}

}  // namespace

bool ansilove_installed() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin";
  // With "/bin:/usr/bin" at goes from 0 to 5 and then to 14, past the length of 13, which ends the
  // loop after the last folder.
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(at, end - at) + "/ansilove").c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

bool run_ansilove(const std::vector<std::string>& arguments, const std::string& png) {
  std::vector<char*> argv{const_cast<char*>("ansilove")};
  // The pointers refer to the caller's strings, which must live until the spawn. No shell is
  // involved, so spaces in paths need no quoting.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int failed = posix_spawnp(&child, "ansilove", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // child is valid only if the spawn succeeded, so failed is tested before waitpid, which also
  // collects the ended child.
  if (failed != 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(png);
}

bool read_png(const std::string& path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format must be set before PNG_IMAGE_SIZE, which depends on it; libpng then converts any
  // picture to 3 bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

bool build_atlas(const std::string& folder, Atlas& atlas, std::string& error) {
  std::string bin = folder + "/atlas.bin", png = folder + "/atlas.png";
  korvel::art::Canvas canvas = atlas_canvas();
  write_file(bin, korvel::art::write_bin(canvas, korvel::art::Sauce{}));
  Picture picture;
  if (!run_ansilove({"-b", "8", "-S", "-o", png, bin}, png) || !read_png(png, picture)) {
    error = "ansilove could not draw the atlas";
    return false;
  }
  // The width must match exactly, as glyphs are found by their place in 32 columns; extra rows
  // below the ninth do no harm.
  if (picture.width != 32 * 8 || picture.height < 9 * 16) {
    error = "the atlas came out " + std::to_string(picture.width) + " x " +
            std::to_string(picture.height);
    return false;
  }
  // A full block covers its whole cell, so its top left pixel is enough to give colour k.
  for (int k = 0; k < 16; ++k) atlas.palette[k] = pixel(picture, k * 8, 8 * 16);
  for (int c = 0; c < 256; ++c) {
    for (int y = 0; y < 16; ++y) {
      std::uint8_t bits = 0;
      for (int x = 0; x < 8; ++x) {
        // The characters were drawn with attribute 0x0F, so a lit pixel has colour 15; the palette
        // has to be filled before this.
        if (pixel(picture, (c % 32) * 8 + x, (c / 32) * 16 + y) == atlas.palette[15])
          bits |= static_cast<std::uint8_t>(0x80 >> x);
      }
      atlas.glyphs[c][y] = bits;
    }
  }
  return atlas_is_sound(atlas, error);
}

int differing_cells(const korvel::art::Canvas& canvas, bool ice, const Picture& picture,
                    const Atlas& atlas, std::string& report) {
  // A difference of size goes only into the report, not into the returned count.
  if (picture.width != canvas.width * 8 || picture.height != canvas.height * 16)
    report += "picture " + std::to_string(picture.width / 8) + " x " +
              std::to_string(picture.height / 16) + " cells, canvas " +
              std::to_string(canvas.width) + " x " + std::to_string(canvas.height) + "; ";
  int differing = 0;
  for (int row = 0; row < picture.height / 16; ++row) {
    for (int column = 0; column < picture.width / 8; ++column) {
      korvel::art::Cell cell = korvel::art::cell_at(canvas, column, row);
      std::uint32_t fg = atlas.palette[cell.attribute & 15];
      // Attribute 0xC7 gives background 12 with ice and 4 without; the foreground is 7 either way.
      std::uint32_t bg = atlas.palette[(cell.attribute >> 4) & (ice ? 15 : 7)];
      bool same = true;
      for (int y = 0; y < 16 && same; ++y) {
        for (int x = 0; x < 8 && same; ++x) {
          bool on = atlas.glyphs[cell.character][y] & (0x80 >> x);
          same = pixel(picture, column * 8 + x, row * 16 + y) == (on ? fg : bg);
        }
      }
      // The increment runs for each differing cell, so the count is complete although only the
      // first five are described, with positions from 1.
      if (!same && ++differing <= 5)
        report += "cell " + std::to_string(column + 1) + "," + std::to_string(row + 1) + "; ";
    }
  }
  return differing;
}

}  // namespace korvel::test
