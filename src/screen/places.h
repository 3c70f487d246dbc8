// Where each item stands on the 80 × 25 screen the ANS file draws, in every
// layout: the rows the items take, each label cell's row and column, the
// cell's normal and highlighted renderings, and where the cursor keys lead
// from it. Board menus that move a bar over the art take all of it from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cells/cells.h"
#include "menu/layout.h"
#include "menu/menu.h"
#include "screen/screen.h"

namespace glymora {

// The screen row of the menu's row of items number n (from 0): every other
// row in the classic layout, with an empty frame row between two; one after
// another in the large one.
int item_screen_row(const Layout& layout, size_t n);

// The label cell's colours, and the highlight: the same cell with its
// foreground and background swapped.
inline constexpr uint8_t kLabelAttr = attribute(kLightGrey, kBlue);
// The bright bit has no place in a background, so a bright foreground
// comes back dark.
constexpr uint8_t reverse_attribute(uint8_t attr) {
  return static_cast<uint8_t>((attr & 0x07) << 4 | (attr >> 4 & 0x07));
}
inline constexpr uint8_t kHighlightAttr = reverse_attribute(kLabelAttr);

struct ItemPlace {
  Item item;
  Column side = Column::left;
  int row = 0, column = 0;  // the label cell's first cell, from 1
  std::string cell;         // the label cell as the ANS file writes it
  // The place each cursor key leads to, as an index into the places; its
  // own index where the key leads nowhere. Up and down stay in the column,
  // left and right go to the other column's item on the same row.
  size_t up = 0, down = 0, left = 0, right = 0;
};

// The shown items in the order the ANS file draws them: row by row, the
// left item before the right one.
std::vector<ItemPlace> item_places(const Menu& menu, const Layout& layout);

// Sets where the cursor keys lead among these places, kept in that order:
// a bar that passes some places by links the others alone.
void link_places(std::vector<ItemPlace>& places);

// Paints the place's label cell over the screen in the given colours.
void show_place(Grid& grid, const ItemPlace& place, uint8_t attr);

}  // namespace glymora
