#include "transitions/dissolve_order.h"

#include <cmath>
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

// Follows one ray outwards until it leaves the screen, taking the cells it
// is the first to reach.
void cast_ray(OrderBuilder& builder, int degrees) {
  const double angle = degrees * std::numbers::pi / 180.0;
  const double down = -std::cos(angle);
  const double right = std::sin(angle);
  for (int d = 0;; ++d) {
    const int row = static_cast<int>(std::floor(centre_row + d * down + whole_number_slack));
    const int column = static_cast<int>(std::floor(centre_column + d * right + whole_number_slack));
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
