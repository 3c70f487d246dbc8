#include "narrow/narrow.h"

#include <gtest/gtest.h>

#include "support/menu.h"

namespace glymora {
namespace {

// The places say where the 40-column screen draws each label cell: the
// painted screen holds each cell there, and the cursor keys go up and down.
TEST(Narrow, PlacesAreWhereTheScreenDrawsTheLabels) {
  const Menu menu =
      support::menu_from("15\nT\n(F)\nFiles\nFile areas\n(X)\nGoodbye\nLog off\nA\nLone\nd\n");
  const std::vector<ItemPlace> places = narrow_places(menu);
  ASSERT_EQ(places.size(), 3u);
  Grid grid;
  narrow_ans(menu, grid);
  const size_t expected_up[] = {0, 0, 1}, expected_down[] = {1, 2, 2};
  for (size_t k = 0; k < places.size(); ++k) {
    const ItemPlace& p = places[k];
    EXPECT_EQ(p.row, kNarrowFirstItemRow + static_cast<int>(k));
    EXPECT_EQ(p.column, 6);
    EXPECT_EQ(p.cell.size(), static_cast<size_t>(menu.label_width) + 1);
    EXPECT_EQ(p.up, expected_up[k]);
    EXPECT_EQ(p.down, expected_down[k]);
    EXPECT_EQ(p.left, k);
    EXPECT_EQ(p.right, k);
    for (size_t c = 0; c < p.cell.size(); ++c) {
      const Cell& cell = grid.at(p.row, p.column + static_cast<int>(c));
      EXPECT_EQ(cell.ch, static_cast<uint8_t>(p.cell[c])) << k << " " << c;
      EXPECT_EQ(cell.attr, 0x17) << k << " " << c;
    }
  }
  EXPECT_EQ(places[0].cell, "iles    ");
  EXPECT_EQ(places[1].cell, " Goodbye");
  // A key line of one character: a blank between the hotkey's side lines.
  EXPECT_EQ(grid.at(7, 4).ch, ' ');
}

}  // namespace
}  // namespace glymora
