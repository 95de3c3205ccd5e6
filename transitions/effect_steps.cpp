// Every write goes straight into screen memory, which shows at the next wait;
// nothing keeps a copy of the screen, so the pushes move cells in place.
#include "transitions/effect_steps.h"

#include <cstring>

#include "platform/pc.h"
#include "transitions/dissolve_order.h"

namespace korvel {

namespace {

constexpr int last_row = screen_rows - 1;        // 24
constexpr int last_column = screen_columns - 1;  // 79
constexpr int row_bytes = 2 * screen_columns;
constexpr int strip_columns = 20;

// A cell takes two bytes, the character and then its attribute, so row 1, column 0 is at 160.
int offset_of(int row, int column) { return 2 * (row * screen_columns + column); }

void copy_offset(const std::uint8_t* image, int offset) {
  std::uint8_t* screen = screen_memory();
  screen[offset] = image[offset];
  screen[offset + 1] = image[offset + 1];
}

void copy_cell(const std::uint8_t* image, int row, int column) {
  copy_offset(image, offset_of(row, column));
}

void copy_index(const std::uint8_t* image, int index) { copy_offset(image, 2 * index); }

void copy_row(const std::uint8_t* image, int row) {
  const int offset = offset_of(row, 0);
  std::memcpy(screen_memory() + offset, image + offset, row_bytes);
}

}  // namespace

// Characters come in from the left and attributes from the right, so a cell is complete only after
// both passes: column 10 gets its character at step 10 and its attribute at step 69.
void crossed_sweep_step(const std::uint8_t* image, int i) {
  std::uint8_t* screen = screen_memory();
  for (int r = 0; r <= last_row; ++r) {
    const int character = offset_of(r, i);
    const int attribute = offset_of(r, last_column - i) + 1;
    screen[character] = image[character];
    screen[attribute] = image[attribute];
  }
}

void interlaced_wipe_step(const std::uint8_t* image, int s) {
  for (int r = last_row; r >= 0; r -= 2) {
    copy_cell(image, r, last_column - s);
    // Row 24 is the first r and has no row below it; without the test, the copy would run past the
    // screen.
    if (r < last_row) copy_cell(image, r + 1, s);
  }
}

// Only the first n columns still hold the old screen. They move one cell left and the image's
// column n - 1 fills the gap, already in its final place: step 0 brings column 79, step 1 column
// 78. At step 79 nothing is left to move.
void push_left_step(const std::uint8_t* image, int k) {
  const int n = screen_columns - k;
  std::uint8_t* screen = screen_memory();
  for (int r = 0; r <= last_row; ++r) {
    std::uint8_t* row = screen + offset_of(r, 0);
    std::memmove(row, row + 2, 2 * (n - 1));
    copy_cell(image, r, n - 1);
  }
}

// Rows k to 23 move down one, then the image's row k fills the gap, so rows above k are already
// final. At step 24 the move has length zero.
void push_down_step(const std::uint8_t* image, int k) {
  std::uint8_t* screen = screen_memory();
  // The overlapping move takes the lowest row first, as the rows slide down.
  std::memmove(screen + offset_of(k + 1, 0), screen + offset_of(k, 0), (last_row - k) * row_bytes);
  copy_row(image, k);
}

// Steps of 50 cells do not divide the 80-column row, so the cells shift from row to row: step 0
// takes columns 0 and 50 of row 0, then 20 and 70 of row 1.
void stride_scatter_step(const std::uint8_t* image, int s) {
  for (int j = 0; j < 40; ++j) copy_index(image, 50 * j + s);
}

// Ten divides 80, so each step fills the same eight columns in every row.
void column_blinds_step(const std::uint8_t* image, int s) {
  for (int j = 0; j < 200; ++j) copy_index(image, 10 * j + s);
}

void row_blinds_step(const std::uint8_t* image, int s) {
  for (int r = s; r <= last_row; r += 5) copy_row(image, r);
}

// The strip slides in from the top with the image's lowest rows leading, so each step rewrites
// rows 0 to k. Step 30 is column 20 with k = 5: rows 0 to 5 show image rows 19 to 24. At k = 24
// every row is in place.
void strip_rolldown_step(const std::uint8_t* image, int step) {
  const int column = strip_columns * (step / screen_rows);
  const int k = step % screen_rows;
  std::uint8_t* screen = screen_memory();
  for (int i = 0; i <= k; ++i) {
    std::memcpy(screen + offset_of(i, column), image + offset_of(last_row - k + i, column),
                2 * strip_columns);
  }
}

// The last ring, 12, is a single row, columns 12 to 67; the side loops then do nothing.
void ring_sweep_step(const std::uint8_t* image, int i) {
  const int top = i, bottom = last_row - i, left = i, right = last_column - i;
  for (int c = left; c <= right; ++c) copy_cell(image, top, c);
  for (int r = top + 1; r <= bottom; ++r) copy_cell(image, r, right);
  for (int c = right - 1; c >= left; --c) copy_cell(image, bottom, c);
  for (int r = bottom - 1; r >= top + 1; --r) copy_cell(image, r, left);
}

void comb_wipe_step(const std::uint8_t* image, int i) {
  for (int j = 0; j < 40; ++j) {
    copy_cell(image, i, 2 * j);
    copy_cell(image, last_row - i, 2 * j + 1);
  }
}

void radial_dissolve_step(const std::uint8_t* image, int k) {
  // The order holds byte offsets, already doubled, so they must not go through copy_index.
  copy_offset(image, dissolve_order()[k]);
}

}  // namespace korvel
