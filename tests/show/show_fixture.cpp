#include "tests/show/show_fixture.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "platform/pc_state.h"
#include "platform/virtual/virtual_host.h"
#include "render/attr_state.h"
#include "transitions/transition.h"
#include "viewer/viewer_state.h"

namespace korvel_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvel-show-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path = made != nullptr ? made : "";
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void write_background(const std::string& path, char fill, unsigned char attr) {
  std::string bytes("\xFD\x00\xB8\x00\x00\xA0\x0F", 7);
  for (int cell = 0; cell < 2000; ++cell) {
    bytes += fill;
    bytes += static_cast<char>(attr);
  }
  write_file(path, bytes);
}

void write_text(const std::string& path, int bright_background) {
  write_file(path, "1,80,1,1,7," + std::to_string(bright_background) + ",0\nHello\nWorld\n");
}

void write_slide(const TempDir& dir, const std::string& name, char fill, int bright_background) {
  write_background(dir / (name + ".DEB"), fill);
  write_text(dir / (name + ".DET"), bright_background);
}

void reset_machine(std::int64_t start_time_of_day_us) {
  korvel::reset_pc_state();
  korvel::virtual_reset(start_time_of_day_us);
  korvel::reset_viewer_state();
  korvel::reset_attr_state();
  korvel::transition_state = korvel::TransitionState{};
}

CellAt cell_at(const std::uint8_t* screen, int column, int row) {
  int offset = 2 * ((row - 1) * 80 + (column - 1));
  return {screen[offset], screen[offset + 1]};
}

}  // namespace korvel_test
