#include "screen/places.h"

namespace glymora {

int item_screen_row(const Layout& layout, size_t n) {
  const int pitch = layout.kind == LayoutKind::classic ? 2 : 1;
  return kFirstItemScreenRow + pitch * static_cast<int>(n);
}

namespace {

int item_column(const Layout& layout, Column side) {
  if (layout.kind == LayoutKind::large)
    return side == Column::left ? kLargeLeftColumn : kLargeRightColumn;
  return side == Column::left ? kLeftItemColumn : kRightItemColumn;
}

// The label cell as the writer lays it: beside another item in the classic
// layout each column has its own field; on a row of its own, and in the
// large layout, the cell is padded to label_width + 1.
std::string place_cell(const Menu& menu, const Item& item, bool paired, const Layout& layout,
                       Column side) {
  if (paired && layout.kind == LayoutKind::classic)
    return label_cell(item.label, item.hotkey, menu.label_width, side);
  std::string cell;
  append_single_label_cell(cell, item.label, item.hotkey, menu.label_width);
  return cell;
}

// The nearest place from `from` in steps of `step` that stands in the same
// column; `from` itself when there is none.
size_t along_column(const std::vector<ItemPlace>& places, size_t from, int step) {
  for (size_t k = from + static_cast<size_t>(step); k < places.size();
       k += static_cast<size_t>(step))
    if (places[k].side == places[from].side) return k;
  return from;
}

}  // namespace

std::vector<ItemPlace> item_places(const Menu& menu, const Layout& layout) {
  const bool paired = two_to_a_row(menu, layout);
  std::vector<ItemPlace> places;
  size_t n = 0;
  for (const ItemRow& items : item_rows(menu, layout)) {
    const int row = item_screen_row(layout, n++);
    auto place = [&](const Item& item, Column side) {
      ItemPlace p;
      p.item = item;
      p.side = side;
      p.row = row;
      p.column = item_column(layout, side) + kHotkeyBoxWidth;
      p.cell = place_cell(menu, item, paired, layout, side);
      places.push_back(std::move(p));
    };
    place(items.left, Column::left);
    if (items.right) place(*items.right, Column::right);
  }
  link_places(places);
  return places;
}

void link_places(std::vector<ItemPlace>& places) {
  for (size_t k = 0; k < places.size(); ++k) {
    ItemPlace& p = places[k];
    p.up = along_column(places, k, -1);
    p.down = along_column(places, k, 1);
    p.left = p.right = k;
    if (p.side == Column::right && k > 0 && places[k - 1].row == p.row) p.left = k - 1;
    if (p.side == Column::left && k + 1 < places.size() && places[k + 1].row == p.row)
      p.right = k + 1;
  }
}

void show_place(Grid& grid, const ItemPlace& place, uint8_t attr) {
  int column = place.column;
  for (char ch : place.cell) grid.put(place.row, column++, static_cast<uint8_t>(ch), attr);
}

}  // namespace glymora
