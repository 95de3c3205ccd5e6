/*
 * Builds a one-row notice for a slide that did not load, writes it straight into screen memory,
 * then waits until a stop request or an input that leaves the slide.
 */
#include "viewer/failed_slide.h"

#include <cstdint>

#include "platform/key_codes.h"
#include "text/shown_safely.h"
#include "viewer/input_events.h"

namespace korvel {

namespace {

constexpr int notice_row = 13;
constexpr std::uint8_t notice_attribute = 0x4F;  // white on red

}  // namespace

std::string failed_slide_notice(const std::string& path, const std::string& reason) {
  std::string text = " " + shown_safely(path) + ": " + reason + " ";
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E) c = '?';
  }
  if (text.size() > static_cast<std::size_t>(screen_columns)) {
    // The four cells given up here go to the dots and blank, so a cut notice fills the row exactly
    // and left below comes out as 0, never negative.
    text.resize(screen_columns - 4);
    text += "... ";
  }
  return text;
}

KeyCode stand_failed_slide(const std::string& path, const std::string& reason) {
  set_console_background(0);
  clear_screen();
  const std::string text = failed_slide_notice(path, reason);
  const int left = (screen_columns - static_cast<int>(text.size())) / 2;
  std::uint8_t* row = screen_memory() + 2 * (notice_row - 1) * screen_columns;
  for (std::size_t i = 0; i < text.size(); ++i) {
    row[2 * (left + i)] = static_cast<std::uint8_t>(text[i]);
    row[2 * (left + i) + 1] = notice_attribute;
  }
  for (;;) {
    const KeyCode code = poll_until_any();
    // On a stop request poll_until_any returns 0, which matches no key, so without this test the
    // loop would go on polling.
    if (code == keys::escape || stop_requested() != 0) return keys::escape;
    if (code == keys::f5 || code == keys::page_up) return keys::f5;
    if (code == keys::f6 || code == keys::page_down) return keys::f6;
    if (code == keys::go_to || code == keys::files_changed) return code;
  }
}

}  // namespace korvel
