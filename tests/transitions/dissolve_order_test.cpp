#include "transitions/dissolve_order.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/transitions/screens.h"

namespace korvel::test {
namespace {

int offset_of(int row, int column) { return 2 * (row * 80 + column); }

TEST(DissolveOrderTest, HoldsEveryCellOnce) {
  std::set<int> cells;
  for (std::uint16_t offset : dissolve_order()) {
    EXPECT_EQ(offset % 2, 0);
    EXPECT_LT(offset, 4000);
    cells.insert(offset);
  }
  EXPECT_EQ(cells.size(), 2000u);
}

// Entry by entry, the order is the tests' own casting of the rays.
TEST(DissolveOrderTest, IsTheOrderOfTheRaysCastADegreeApart) {
  const std::array<int, screen_cells> reference = test::reference_dissolve_cells();
  const DissolveOrder& order = dissolve_order();
  for (int k = 0; k < screen_cells; ++k) ASSERT_EQ(order[k], 2 * reference[k]) << "entry " << k;
}

TEST(DissolveOrderTest, StartsAndEndsAsTheRaysSweep) {
  const int first[16] = {1998, 1838, 1678, 1518, 1358, 1198, 1038, 878,
                         718,  558,  398,  238,  78,   80,   400,  240};
  const int last[16] = {232,  1356, 714, 72,  554, 1196, 394, 234,
                        1036, 74,   876, 716, 556, 396,  236, 76};
  const DissolveOrder& order = dissolve_order();
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(order[k], first[k]) << "entry " << k;
    EXPECT_EQ(order[1984 + k], last[k]) << "entry " << 1984 + k;
  }
}

TEST(DissolveOrderTest, PlacesTheNamedCells) {
  const struct {
    int entry, row, column;
  } cases[] = {{1025, 12, 38}, {271, 0, 79}, {769, 24, 79}, {1303, 24, 0}, {1770, 0, 0}};
  const DissolveOrder& order = dissolve_order();
  for (const auto& test : cases) {
    EXPECT_EQ(order[test.entry], offset_of(test.row, test.column)) << "entry " << test.entry;
  }
}

// The rays straight up and straight right run along whole rows and columns.
TEST(DissolveOrderTest, StraightRaysRunAlongColumn39AndRow12) {
  const DissolveOrder& order = dissolve_order();
  for (int k = 0; k <= 12; ++k) EXPECT_EQ(order[k], offset_of(12 - k, 39)) << "entry " << k;
  for (int k = 493; k <= 532; ++k) EXPECT_EQ(order[k], offset_of(12, k - 453)) << "entry " << k;
}

// At 120 degrees the ray lies on whole row positions at every even distance;
// rounding them down in floating point would land one row too high and skip
// cell (15, 44) there.
TEST(DissolveOrderTest, WholeRowPositionsCountAsWhole) {
  EXPECT_EQ(dissolve_order()[886], offset_of(15, 44));
}

}  // namespace
}  // namespace korvel::test
