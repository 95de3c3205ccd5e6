#include "tests/art/ansilove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "art/import.h"
#include "art/writers.h"
#include "slides/background.h"
#include "tests/kit/headless_run.h"
#include "tests/kit/temp_dir.h"

namespace korvel::test {
namespace {

namespace art = korvel::art;

struct AnsiloveTest : ::testing::Test {
  TempDir scratch;
  Atlas atlas;
  void SetUp() override {
    if (!ansilove_installed())
      GTEST_SKIP() << "ansilove is not installed (apt-get install ansilove)";
    std::string error;
    ASSERT_TRUE(build_atlas(scratch.path, atlas, error)) << error;
  }
  // Our cells against ansilove's picture of the same file.
  // `drawn_ice`: how ansilove shows bit 7 in this format whatever the file says.
  void expect_same_cells(const std::string& file, std::vector<std::string> options,
                         const art::ArtImage& image, bool drawn_ice) {
    std::string png = scratch / (std::filesystem::path(file).filename().string() + ".png");
    options.insert(options.end(), {"-b", "8", "-o", png, file});
    Picture picture;
    ASSERT_TRUE(run_ansilove(options, png) && read_png(png, picture)) << file;
    std::string report;
    EXPECT_EQ(differing_cells(image.canvas, drawn_ice, picture, atlas, report), 0)
        << file << ": " << report;
    EXPECT_TRUE(report.empty()) << file << ": " << report;
  }
};

// The .ANS files the ansilove package ships with its examples.
std::vector<std::string> example_art() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ansilove_examples)) {
    if (entry.path().extension() == ".ans") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(AnsiloveTest, ItsExampleArtImportsAsItDrawsIt) {
  int files = 0;
  // ansilove is here, so its examples should be: a system that leaves out
  // /usr/share/doc (a dpkg path-exclude) must not pass for a passing test.
  ASSERT_TRUE(std::filesystem::is_directory(ansilove_examples))
      << "ansilove is installed but " << ansilove_examples
      << " is missing (is /usr/share/doc excluded by dpkg?)";
  for (const std::string& path : example_art()) {
    ++files;
    art::ArtImage image = art::import_art(read_file(path), ".ans");
    ASSERT_TRUE(image.error.empty()) << path << ": " << image.error;
    std::vector<std::string> options;
    if (image.ice) options.push_back("-i");
    expect_same_cells(path, options, image, image.ice);
  }
  EXPECT_EQ(files, 5);
}

// Every character with every attribute, and runs for the compressor.
art::Canvas every_byte_value() {
  art::Canvas canvas;
  canvas.width = 80;
  for (int i = 0; i < 80 * 25; ++i) {
    auto character = static_cast<std::uint8_t>(i < 1200 ? i : 0xB1);
    auto attribute = static_cast<std::uint8_t>(i < 1200 ? (i * 7 + i / 256) : i / 90);
    art::put_cell(canvas, i % 80, i / 80, {character, attribute});
  }
  return canvas;
}

TEST_F(AnsiloveTest, OurExportsDrawAsWeReadThem) {
  art::Canvas canvas = every_byte_value();
  for (bool ice : {false, true}) {
    art::Sauce sauce;
    sauce.flags = ice ? art::sauce_ice_colours : 0;
    int stand_ins = 0;
    const std::pair<const char*, std::string> files[] = {
        {"every.bin", art::write_bin(canvas, sauce)},
        {"every.xb", art::write_xbin(canvas, sauce)},
        {"every.ans", art::write_ans(canvas, sauce, stand_ins)},
    };
    for (const auto& [name, bytes] : files) {
      std::string path = write_file(scratch / name, bytes);
      art::ArtImage image =
          art::import_art(bytes, std::filesystem::path(name).extension().string());
      ASSERT_TRUE(image.error.empty()) << name << ": " << image.error;
      EXPECT_EQ(image.ice, ice) << name;
      // ansilove cannot blink: asked for 16 backgrounds, it shows every bit of
      // every attribute, whatever the file says of bit 7.
      expect_same_cells(path, {"-S", "-i"}, image, true);
    }
  }
}

// What the README tells of a .BIN export's SAUCE record: ansilove reads its
// width only when asked with -S; without it a .BIN is 160 columns wide, and
// each of our 80-column rows is drawn as half a row.
TEST_F(AnsiloveTest, ReadsTheWidthOfABinaryFileOnlyWithItsRecord) {
  std::string bin = write_file(scratch / "every.bin", art::write_bin(every_byte_value(), {}));
  const std::pair<std::vector<std::string>, int> runs[] = {{{"-S"}, 640}, {{}, 1280}};
  for (const auto& [options, width] : runs) {
    std::string png = scratch / ("width" + std::to_string(width) + ".png");
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(), {"-b", "8", "-o", png, bin});
    Picture picture;
    ASSERT_TRUE(run_ansilove(arguments, png) && read_png(png, picture));
    EXPECT_EQ(picture.width, width) << (options.empty() ? "without -S" : "with -S");
  }
}

// The slides korvel-deck makes of ansilove's examples (and one holding every
// byte value), taken back to the editors by korvel-deck export, draw in
// ansilove as the slide holds them.
TEST_F(AnsiloveTest, TheDeckToolsExportsDrawAsTheSlide) {
  std::vector<std::string> slides;
  for (const std::string& path : example_art()) {
    std::string slide = scratch / (std::filesystem::path(path).stem().string() + ".DEB");
    HeadlessRun run = run_deck(scratch, {"import", path, "-o", slide});
    ASSERT_EQ(run.status, 0) << path << ": " << run.err;
    slides.push_back(slide);
  }
  korvel::Screen every = art::screen_from_canvas(every_byte_value(), 0);
  slides.push_back(
      write_file(scratch / "EVERY.DEB",
                 std::string(std::begin(korvel::bsave_header), std::end(korvel::bsave_header)) +
                     std::string(every.cells.begin(), every.cells.end())));
  for (const std::string& slide : slides) {
    std::string deb = read_file(slide);
    ASSERT_GE(deb.size(), 4007u) << slide;  // the art's SAUCE record may follow
    korvel::Screen screen;
    std::copy(deb.begin() + 7, deb.begin() + 4007, screen.cells.begin());
    art::ArtImage want;
    want.canvas = art::canvas_from_screen(screen);
    for (const char* extension : {".bin", ".xb"}) {
      std::string out = slide + extension;
      HeadlessRun run = run_deck(scratch, {"export", slide, out});
      ASSERT_EQ(run.status, 0) << out << ": " << run.err;
      expect_same_cells(out, {"-S", "-i"}, want, true);
    }
  }
}

// An Artworx file as an editor writes it: the VGA palette and the font
// ansilove itself draws with.
std::string adf_file(const art::Canvas& canvas, const Atlas& atlas) {
  constexpr int palette_entry[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  std::string bytes(1 + 192 + 4096, '\0');
  bytes[0] = 1;
  for (int k = 0; k < 16; ++k) {
    for (int channel = 0; channel < 3; ++channel)
      bytes[1 + 3 * palette_entry[k] + channel] =
          static_cast<char>((atlas.palette[k] >> (16 - 8 * channel) & 0xFF) >> 2);
  }
  for (int c = 0; c < 256; ++c) {
    for (int y = 0; y < 16; ++y) bytes[193 + 16 * c + y] = static_cast<char>(atlas.glyphs[c][y]);
  }
  for (const art::Cell& cell : canvas.cells) {
    bytes += static_cast<char>(cell.character);
    bytes += static_cast<char>(cell.attribute);
  }
  return bytes;
}

TEST_F(AnsiloveTest, ArtworxFilesDrawAsWeReadThem) {
  std::string bytes = adf_file(every_byte_value(), atlas);
  std::string path = write_file(scratch / "every.adf", bytes);
  art::ArtImage image = art::import_art(bytes, ".adf");
  ASSERT_TRUE(image.error.empty()) << image.error;
  EXPECT_TRUE(image.ice);
  EXPECT_EQ(image.canvas, every_byte_value());
  expect_same_cells(path, {"-i"}, image, true);
}

}  // namespace
}  // namespace korvel::test
