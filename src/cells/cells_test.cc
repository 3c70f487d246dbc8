/*
 * Pins the exact text of the item cells with tables of inputs and expected strings, the padding
 * counted by sp(), so that a width off by one column fails here.
 */
#include "cells/cells.h"

#include <gtest/gtest.h>

#include "support/menu.h"

namespace glymora {
namespace {

std::string sp(size_t n) { return std::string(n, ' '); }

struct CellCase {
  std::string label;
  char hotkey;
  int label_width;
  Column column;
  std::string cell;
};

// At label width 8 both forms fill nine characters: "iles" and 5 spaces, or a space, "Files" and 3
// more. At 40 a short label is padded only to the field's own 34 or 33, while a longer text runs
// past that, up to 41.
TEST(ItemCells, LabelCell) {
  const CellCase cases[] = {
      {"Files", 'F', 8, Column::left, "iles" + sp(5)},
      {"Files", 'X', 8, Column::left, " Files" + sp(3)},
      {"files", 'F', 8, Column::left, " files" + sp(3)},  // case matters
      {"Files", 'f', 8, Column::right, " Files" + sp(3)},
      {"", 'F', 8, Column::left, sp(9)},
      {"", '\0', 0, Column::left, " "},
      {"Goodbye", 'X', 10, Column::left, " Goodbye" + sp(3)},
      {"Files", 'F', 32, Column::right, "iles" + sp(29)},
      // From 33 on the field's own width shows: 34 on the left, 33 on the right.
      {"Files", 'F', 33, Column::left, "iles" + sp(30)},
      {"Files", 'F', 33, Column::right, "iles" + sp(29)},
      {"Ten chars!", 'X', 40, Column::left, " Ten chars!" + sp(23)},
      {"Ten chars!", 'X', 40, Column::right, " Ten chars!" + sp(22)},
      {"A" + std::string(39, 'a'), 'X', 40, Column::left, " A" + std::string(39, 'a')},
      {"A" + std::string(39, 'a'), 'A', 40, Column::right, std::string(39, 'a')},
      // A long text is cut at label_width + 1.
      {"A" + std::string(49, 'a'), 'X', 40, Column::left, " A" + std::string(39, 'a')},
  };
  for (const CellCase& c : cases)
    EXPECT_EQ(label_cell(c.label, c.hotkey, c.label_width, c.column), c.cell)
        << '"' << c.label << "\" " << c.hotkey << " w=" << c.label_width;
}

// The two cells share 35 columns, so label width 8 leaves 27: "File areas" has 10 characters and
// takes 17 spaces. A text longer than its room, even a negative room as for "abc" at 40, gets a
// cell of 34, and 40 characters stay whole.
TEST(ItemCells, DescriptionCell) {
  const std::tuple<std::string, int, std::string> cases[] = {
      {"File areas", 8, "File areas" + sp(17)},
      {std::string(27, 'd'), 8, std::string(27, 'd')},
      {"", 0, sp(35)},
      {std::string(35, 'd'), 0, std::string(35, 'd')},
      {std::string(30, 'd'), 10, std::string(30, 'd') + sp(4)},  // longer than 25: to 34
      {std::string(33, 'd'), 5, std::string(33, 'd') + sp(1)},
      {std::string(40, 'd'), 10, std::string(40, 'd')},
      {std::string(34, 'd'), 10, std::string(34, 'd')},
      {"", 35, ""},
      {"abc", 40, "abc" + sp(31)},
  };
  for (const auto& [desc, width, cell] : cases)
    EXPECT_EQ(desc_cell(desc, width), cell) << desc << " w=" << width;
}

TEST(ItemCells, TrimRight) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc   ", "abc"}, {"   ", ""}, {"", ""}, {" a b ", " a b"}, {"tab\t", "tab\t"}};
  // The binding copies each pair, so trim_right can edit its string while the table stays const.
  for (auto [in, out] : cases) {
    trim_right(in);
    EXPECT_EQ(in, out);
  }
}

}  // namespace
}  // namespace glymora
