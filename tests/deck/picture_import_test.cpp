// korvel-deck import of PNG and JPEG pictures as an author runs it: what it
// draws and tells, and a clear refusal naming the file for what it cannot
// read. The pictures are made here, through libpng and libjpeg.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>

#include "tests/kit/deck_cases.h"

namespace korvel::test {
namespace {

// A PNG of width x height pixels of `channels` (1 grey, 3 RGB, 4 RGBA), each
// pixel's bytes from `pixel`.
template <typename Pixel>
std::string png_bytes(int width, int height, int channels, Pixel pixel) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width, image.height = height;
  image.format = channels == 1 ? PNG_FORMAT_GRAY : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) pixels.push_back(pixel(x, y, c));
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string bytes(size, '\0');
  EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr),
            0);
  bytes.resize(size);
  return bytes;
}

// A grey (1 component) or colour JPEG.
template <typename Pixel>
std::string jpeg_bytes(int width, int height, int components, Pixel pixel) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width, info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c) row[x * components + c] = pixel(x, y, c);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

// A cell drawn all in one colour: blank on it or a full block in it.
int solid_colour(std::pair<int, int> cell) {
  if (cell.first == 0x20) return cell.second >> 4;
  if (cell.first == 0xDB) return cell.second & 15;
  return -1;
}

struct PictureCase {
  const char* name;
  std::string file;  // in the scratch folder
  std::string bytes;
  std::vector<std::string> options;
  int status;
  const char* out;  // part of standard output
  const char* err;  // part of standard error
};

TEST(DeckImportPicture, EachPictureHasADefinedOutcome) {
  TempDir dir;
  // Left half opaque white, right half fully transparent (laid on black).
  const std::string alpha = png_bytes(64, 40, 4, [](int x, int, int c) {
    return static_cast<std::uint8_t>(c == 3 ? (x < 32 ? 255 : 0) : 255);
  });
  const std::string grey = jpeg_bytes(
      64, 40, 1, [](int x, int, int) { return static_cast<std::uint8_t>(x < 32 ? 0 : 255); });
  const std::string one = png_bytes(1, 1, 3, [](int, int, int c) {
    return static_cast<std::uint8_t>(c == 2 ? 170 : 0);  // the VGA blue
  });
  const std::string photo = jpeg_bytes(320, 200, 3, [](int x, int y, int c) {
    return static_cast<std::uint8_t>(c == 0 ? x * 255 / 319 : c == 1 ? y * 255 / 199 : 128);
  });
  const PictureCase cases[] = {
      {"a PNG with an alpha channel",
       "alpha.png",
       alpha,
       {},
       0,
       "alpha.png: PNG picture, 64 x 40 pixels, its transparent parts on black, fitted to 640 x "
       "400 (cover)",
       ""},
      {"a grey JPEG",
       "grey.jpg",
       grey,
       {"--fit", "stretch"},
       0,
       "grey.jpg: JPEG picture, 64 x 40 pixels, grey, fitted to 640 x 400 (stretch)",
       ""},
      {"a picture of one pixel",
       "one.png",
       one,
       {"--fit", "contain"},
       0,
       "one.png: PNG picture, 1 x 1 pixels, fitted to 640 x 400 (contain)",
       ""},
      {"the content decides, not the name",
       "photo.txt",
       photo,
       {"--ice"},
       0,
       "iCE colours: attribute bit 7 is a bright background",
       ""},
      {"a PNG cut short",
       "cut.png",
       alpha.substr(0, alpha.size() / 2),
       {},
       1,
       "",
       "korvel-deck import: DIR/cut.png: its pixels cannot be read (cut short or damaged?)"},
      {"a JPEG cut short",
       "cut.jpg",
       photo.substr(0, photo.size() / 2),
       {},
       1,
       "",
       "korvel-deck import: DIR/cut.jpg: it ends before its picture does (cut short?)"},
      {"a JPEG without its pictures",
       "head.jpg",
       photo.substr(0, 20),
       {},
       1,
       "",
       "korvel-deck import: DIR/head.jpg: not a JPEG picture that can be read"},
      {"a named PNG that is not one",
       "fake.png",
       "\x89PNG\r\n\x1A\nnothing",
       {},
       1,
       "",
       "korvel-deck import: DIR/fake.png: not a PNG picture that can be read"},
      {"an unknown fit",
       "one.png",
       one,
       {"--fit", "fill"},
       2,
       "",
       "--fit fill: give cover, contain or stretch"},
      {"--row is for art", "one.png", one, {"--row", "3"}, 2, "", "--row is for ANSI art"},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / c.file, c.bytes);
    std::vector<std::string> args = {"import", dir / c.file, "-o", dir / "OUT.DEB"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::remove((dir / "OUT.DEB").c_str());
    korvel::test::HeadlessRun run = run_deck(dir, args);
    std::string err = run.err, want_err = c.err;
    for (std::size_t at; (at = want_err.find("DIR/")) != std::string::npos;)
      want_err.replace(at, 4, dir / "");
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    EXPECT_NE(err.find(want_err), std::string::npos) << err;
    const std::string deb = read_file(dir / "OUT.DEB");
    EXPECT_EQ(deb.size(), c.status == 0 ? 4007u : 0u);
  }
}

// The background korvel-deck import makes of `bytes` written as `name`
// with these options; empty when the import fails.
std::string imported(const TempDir& dir, const std::string& name, const std::string& bytes,
                     std::vector<std::string> options = {}) {
  write_file(dir / name, bytes);
  std::vector<std::string> args = {"import", dir / name};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("-o");
  args.push_back(dir / (name + ".DEB"));
  const HeadlessRun run = run_deck(dir, args);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.status == 0 ? read_file(dir / (name + ".DEB")) : "";
}

TEST(DeckImportPicture, DrawsWhatThePictureShows) {
  TempDir dir;
  // Transparent right half: black there; opaque white left half: white.
  const std::string a =
      imported(dir, "alpha.png",
               png_bytes(64, 40, 4,
                         [](int x, int, int c) {
                           return static_cast<std::uint8_t>(c == 3 ? (x < 32 ? 255 : 0) : 255);
                         }),
               {"--fit", "stretch"});
  ASSERT_EQ(a.size(), 4007u);
  EXPECT_EQ(solid_colour(deb_cell(a, 10, 12)), 15);
  EXPECT_EQ(solid_colour(deb_cell(a, 70, 12)), 0);
  // One blue pixel fills the screen with blue.
  const std::string b = imported(dir, "one.png", png_bytes(1, 1, 3, [](int, int, int c) {
                                   return static_cast<std::uint8_t>(c == 2 ? 170 : 0);
                                 }));
  ASSERT_EQ(b.size(), 4007u);
  for (int column : {1, 40, 80})
    for (int row : {1, 13, 25}) EXPECT_EQ(solid_colour(deb_cell(b, column, row)), 1);
  // A square picture in contain: black bars left and right, its grey within.
  const std::string c = imported(
      dir, "square.jpg", jpeg_bytes(50, 50, 1, [](int, int, int) { return std::uint8_t{170}; }),
      {"--fit", "contain"});
  ASSERT_EQ(c.size(), 4007u);
  EXPECT_EQ(solid_colour(deb_cell(c, 2, 13)), 0);
  EXPECT_EQ(solid_colour(deb_cell(c, 79, 13)), 0);
  EXPECT_EQ(solid_colour(deb_cell(c, 40, 13)), 7);
}

TEST(DeckImportPicture, IceWritesFieldSixOfTheText) {
  TempDir dir;
  write_file(dir / "p.png",
             png_bytes(8, 8, 3, [](int x, int, int) { return static_cast<std::uint8_t>(x * 30); }));
  write_file(dir / "P.DET", "1,1,1,10,7,0,0\r\nhello\r\n\x1A");
  korvel::test::HeadlessRun run = run_deck(
      dir, {"import", dir / "p.png", "--ice", "--det", dir / "P.DET", "-o", dir / "P.DEB"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("field 6 (bright background) set to 1"), std::string::npos) << run.out;
  EXPECT_EQ(read_file(dir / "P.DET"), "1,1,1,10,7,1,0\r\nhello\r\n\x1A");
  run = run_deck(dir, {"import", dir / "p.png", "--det", dir / "P.DET", "-o", dir / "P.DEB"});
  EXPECT_EQ(read_file(dir / "P.DET"), "1,1,1,10,7,0,0\r\nhello\r\n\x1A");
  // --fit and --ice on art are a usage error.
  write_file(dir / "art.ans", "hello");
  run = run_deck(dir, {"import", dir / "art.ans", "--ice", "-o", dir / "X.DEB"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--fit and --ice are for PNG and JPEG pictures"), std::string::npos);
}

}  // namespace
}  // namespace korvel::test
