// The text screen the menu is painted on while the ANSI file is written
// (the grid), the built-in picture of the menu frame, and the painters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cells/cells.h"
#include "grid/grid.h"

namespace glymora {

inline constexpr int kTemplateRows = 27;  // the screen, an empty menu row, the bottom edge
inline constexpr int kEmptyMenuRow = 26;  // the template row between the frame's side lines
inline constexpr int kBottomEdgeRow = 27;
inline constexpr int kFirstItemScreenRow = 6;
// Where an item starts, two to a row in the classic layout and on a row of
// its own: its hotkey between two of the frame's side lines, then its label
// cell.
inline constexpr int kLeftItemColumn = 3;
inline constexpr int kRightItemColumn = 40;
inline constexpr int kHotkeyBoxWidth = 3;

// An item's colours: the frame's side lines and the label, the hotkey
// between them, the description's bar.
inline constexpr uint8_t kItemAttr = attribute(kLightGrey, kBlue);
inline constexpr uint8_t kHotkeyAttr = attribute(kWhite, kBlue);
inline constexpr uint8_t kDescriptionAttr = attribute(kBlack, kLightGrey);

using TemplateRow = std::array<Cell, kScreenColumns>;
const std::array<TemplateRow, kTemplateRows>& screen_template();

// The title field: 35 characters on row 4 from column 23, between the
// title bar's ornaments. The title is laid into spaces from index
// 17 - len / 2; a longer title shows its first 35 characters.
inline constexpr int kTitleField = 35;
inline constexpr int kTitleRow = 4;
inline constexpr int kTitleColumn = 23;
std::string title_field(std::string_view title);

void show_template(Grid& grid);
void copy_template_rows(Grid& grid, int first, int last, int dest);
void show_title(Grid& grid, std::string_view title);
void show_item(Grid& grid, int row, char hotkey, std::string_view label,
               std::string_view description, Column column, int label_width);
// An item on a row of its own: the left item's cells, the label cell padded
// to label_width + 1, the description's colour to column 79.
void show_single_item(Grid& grid, int row, char hotkey, std::string_view label,
                      std::string_view description, int label_width);
// Two to a row in the large layout: the item from column 3 or 42, its label
// cell label_width + 1 and its description padded to the room left, on an
// empty menu row laid for the left item.
void show_large_item(Grid& grid, int row, char hotkey, std::string_view label,
                     std::string_view description, Column column, int label_width);

}  // namespace glymora
