#include "screen/places.h"

#include <gtest/gtest.h>

#include "support/menu.h"

namespace glymora {
namespace {

std::string datafile(std::string_view keys) {
  std::string text = "15\nPlaces\n";
  for (char key : keys) text += std::string("(") + key + ")\n" + key + "label\nabout " + key + "\n";
  return text;
}

// Each place's label cell and the place each cursor key leads to.
struct Expected {
  int row, column;
  size_t up, down, left, right;
};

TEST(Places, RowsColumnsAndCursorKeys) {
  const struct {
    const char* name;
    std::string datafile;
    const Layout& layout;
    std::vector<Expected> places;
  } cases[] = {
      {"two columns, the last row half full",
       datafile("ABCDE"),
       kClassicLayout,
       {{6, 6, 0, 2, 0, 1},
        {6, 43, 1, 3, 0, 1},
        {8, 6, 0, 4, 2, 3},
        {8, 43, 1, 3, 2, 3},
        {10, 6, 2, 4, 4, 4}}},
      // The space hides the fourth item; down from B passes its row by.
      {"a right item not shown",
       datafile("ABC EF"),
       kClassicLayout,
       {{6, 6, 0, 2, 0, 1},
        {6, 43, 1, 4, 0, 1},
        {8, 6, 0, 3, 2, 2},
        {10, 6, 2, 3, 3, 4},
        {10, 43, 1, 4, 3, 4}}},
      {"large layout",
       datafile("ABC"),
       kLargeLayout,
       {{6, 6, 0, 2, 0, 1}, {6, 45, 1, 1, 0, 1}, {7, 6, 0, 2, 2, 2}}},
      {"one to a row",
       "15\nWide\n(A)\nAlpha\n" + std::string(40, 'a') + "\n(B)\nBeta\nb\n(C)\nGamma\nc\n",
       kClassicLayout,
       {{6, 6, 0, 1, 0, 0}, {8, 6, 0, 2, 1, 1}, {10, 6, 1, 2, 2, 2}}},
  };
  for (const auto& c : cases) {
    const Menu menu = support::menu_from(c.datafile, c.layout.rows_read);
    const std::vector<ItemPlace> places = item_places(menu, c.layout);
    ASSERT_EQ(places.size(), c.places.size()) << c.name;
    for (size_t k = 0; k < places.size(); ++k) {
      const ItemPlace& p = places[k];
      const Expected& e = c.places[k];
      EXPECT_EQ(std::tie(p.row, p.column), std::tie(e.row, e.column)) << c.name << " " << k;
      EXPECT_EQ(std::tie(p.up, p.down, p.left, p.right), std::tie(e.up, e.down, e.left, e.right))
          << c.name << " " << k;
      EXPECT_EQ(p.side, p.column == 6 ? Column::left : Column::right) << c.name << " " << k;
    }
  }
}

// The highlight swaps the label cell's colours; a background cannot be
// bright, so a bright foreground comes back dark.
TEST(Places, HighlightIsTheCellInReverse) {
  EXPECT_EQ(kHighlightAttr, 0x71);
  EXPECT_EQ(reverse_attribute(0x1F), 0x71);
  EXPECT_EQ(reverse_attribute(0x70), 0x07);
}

}  // namespace
}  // namespace glymora
