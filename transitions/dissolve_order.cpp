#include "transitions/dissolve_order.h"

#include <numbers>

namespace korvel {

namespace {

constexpr int centre_row = 12;
constexpr int centre_column = 39;
// Lifts values that are whole numbers in exact arithmetic but fall a hair
// short in floating point; no other value comes within 0.00015 of a whole
// number, so this never moves one across.
constexpr double whole_number_slack = 1e-9;

struct OrderBuilder {
  DissolveOrder order{};
  bool taken[screen_cells] = {};
  int count = 0;
};

// The ray directions by their series rather than the maths library's: the
// terms run until they no longer change the sum (|x| <= pi), some 1e-16 from
// the exact value, far inside that slack, so the order is the same; and the
// program needs no libm of its own for it.
struct Direction {
  double sin = 0.0;
  double cos = 0.0;
};

Direction direction(double x) {
  if (x > std::numbers::pi) x -= 2.0 * std::numbers::pi;
  double sine = x, cosine = 1.0, sine_term = x, cosine_term = 1.0;
  for (int n = 1; n < 30; ++n) {
    sine_term *= -x * x / ((2.0 * n) * (2.0 * n + 1.0));
    cosine_term *= -x * x / ((2.0 * n - 1.0) * (2.0 * n));
    sine += sine_term;
    cosine += cosine_term;
  }
  return {sine, cosine};
}

int floor_of(double v) {
  const int whole = static_cast<int>(v);
  return v < whole ? whole - 1 : whole;
}

// Follows one ray outwards until it leaves the screen, taking the cells it
// is the first to reach.
void cast_ray(OrderBuilder& builder, int degrees) {
  const double angle = degrees * std::numbers::pi / 180.0;
  const Direction dir = direction(angle);
  const double down = -dir.cos;
  const double right = dir.sin;
  for (int d = 0;; ++d) {
    const int row = floor_of(centre_row + d * down + whole_number_slack);
    const int column = floor_of(centre_column + d * right + whole_number_slack);
    if (row < 0 || row >= screen_rows || column < 0 || column >= screen_columns) return;
    const int cell = row * screen_columns + column;
    if (builder.taken[cell]) continue;
    builder.taken[cell] = true;
    builder.order[builder.count++] = static_cast<std::uint16_t>(2 * cell);
  }
}

DissolveOrder build_dissolve_order() {
  OrderBuilder builder;
  for (int degrees = 0; degrees < 360; ++degrees) cast_ray(builder, degrees);
  return builder.order;
}

}  // namespace

const DissolveOrder& dissolve_order() {
  static const DissolveOrder order = build_dissolve_order();
  return order;
}

}  // namespace korvel
