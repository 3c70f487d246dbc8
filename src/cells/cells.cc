/*
 * Arranges a menu's items in rows and lays out the space-padded cells those rows are drawn from.
 * label_cell_layout alone decides how a label is indented, cut and padded; the append functions
 * write what it says, and the hot spots use the same numbers to find the label again in the
 * finished bytes. label_cell and desc_cell return as a new string what the append functions add to
 * the caller's. Rows hold pairs or single items as two_to_a_row decides.
 */
#include "cells/cells.h"

#include <algorithm>

namespace glymora {

namespace {

// The fields of spaces a label is laid over, and the width the label cell
// and the description cell share in the plain case.
constexpr size_t kLeftLabelField = 34;
constexpr size_t kRightLabelField = 33;
constexpr int kCellsWidth = 35;
// A description longer than its cell is padded to this many characters.
constexpr size_t kLongDescription = 34;

}  // namespace

LabelCellLayout label_cell_layout(std::string_view label, char hotkey, int label_width,
                                  Column column) {
  const size_t field = column == Column::left ? kLeftLabelField : kRightLabelField;
  // The cell is one column wider than label_width, leaving room for the leading space of a label
  // that doesn't start with its hotkey.
  const size_t limit = static_cast<size_t>(label_width) + 1;
  size_t at = 1;
  // The hotkey box already shows that letter, so "Files" with F goes on as "iles" without a space.
  // The match is case-sensitive: with f the cell holds " Files".
  if (!label.empty() && label.front() == hotkey) {
    label.remove_prefix(1);
    at = 0;
  }
  // The text over a field of spaces, lengthened for a longer text, then cut.
  const size_t width = std::min(std::max(field, at + label.size()), limit);
  const size_t before = std::min(at, width);
  // For "Files", F and label_width 8 this gives before 0, shown 4, width 9. The text still points
  // into the caller's label.
  return {label, before, std::min(label.size(), width - before), width};
}

size_t desc_cell_width(size_t length, int label_width) {
  const size_t width =
      label_width >= kCellsWidth ? 0 : static_cast<size_t>(kCellsWidth - label_width);
  // Never less than `length`, so the padding in append_desc_cell can't wrap. With label_width 10
  // the cell is 25 wide: 20 characters give 25, 30 give 34, 40 stay 40.
  return length <= width ? width : std::max(length, kLongDescription);
}

void append_label_cell(std::string& out, std::string_view label, char hotkey, int label_width,
                       Column column) {
  const LabelCellLayout cell = label_cell_layout(label, hotkey, label_width, column);
  out.append(cell.before, ' ');
  out.append(cell.text.data(), cell.shown);
  out.append(cell.width - cell.before - cell.shown, ' ');
}

void append_desc_cell(std::string& out, std::string_view description, int label_width) {
  out.append(description.data(), description.size());
  out.append(desc_cell_width(description.size(), label_width) - description.size(), ' ');
}

void append_single_label_cell(std::string& out, std::string_view label, char hotkey,
                              int label_width) {
  const size_t start = out.size();
  append_label_cell(out, label, hotkey, label_width, Column::left);
  // A label cell can stop short of label_width + 1: at label_width 40 "iles" fills 34 columns, and
  // 7 more are added here.
  out.append(static_cast<size_t>(label_width) + 1 - (out.size() - start), ' ');
}

std::string label_cell(std::string_view label, char hotkey, int label_width, Column column) {
  std::string cell;
  append_label_cell(cell, label, hotkey, label_width, column);
  return cell;
}

std::string desc_cell(std::string_view description, int label_width) {
  std::string cell;
  append_desc_cell(cell, description, label_width);
  return cell;
}

void trim_right(std::string& s) {
  size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  s.resize(end);
}

char shown_hotkey(char hotkey) { return hotkey == '\0' ? ' ' : hotkey; }

bool visible_hotkey(char hotkey) {
  // Where char is signed, bytes from 0x80 up would be negative and fail the range tests.
  const auto byte = static_cast<unsigned char>(hotkey);
  return (byte >= 0x21 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

namespace {

// An odd last item stands alone. A second item with an unseen hotkey or fewer than two rows is
// left out, not moved to the next row.
std::vector<ItemRow> pairs_of(const std::vector<Item>& all) {
  std::vector<ItemRow> rows;
  rows.reserve((all.size() + 1) / 2);
  for (size_t k = 0; k < all.size(); k += 2) {
    ItemRow row{all[k], {}};
    if (k + 1 < all.size() && visible_hotkey(all[k + 1].hotkey) && all[k + 1].rows > 1)
      row.right = all[k + 1];
    rows.push_back(row);
  }
  return rows;
}

std::vector<ItemRow> singles_of(const std::vector<Item>& all) {
  std::vector<ItemRow> rows;
  rows.reserve(all.size());
  for (const Item& item : all) rows.push_back({item, {}});
  return rows;
}

}  // namespace

std::vector<ItemRow> item_pairs(const Menu& menu) { return pairs_of(items(menu)); }

std::vector<ItemRow> item_rows(const Menu& menu) {
  return two_to_a_row(menu, kClassicLayout) ? pairs_of(items(menu)) : singles_of(items(menu));
}

std::vector<ItemRow> item_rows(const Menu& menu, const Layout& layout) {
  return item_rows(items(menu), menu, layout);
}

std::vector<ItemRow> item_rows(const std::vector<Item>& all, const Menu& menu,
                               const Layout& layout) {
  return two_to_a_row(menu, layout) ? pairs_of(all) : singles_of(all);
}

// The large layout's limits are what its rows hold: two items of 37
// columns side by side, or one item's description to column 79.
static_assert(kLargeItemWidth - 5 == kLargeLayout.two_column_width);
// Side line, blank, three columns of hotkey box, the label cell's extra column, the space after it
// and the closing side line make the 8.
static_assert(kLargeLayout.one_column_width == 80 - 8);
static_assert(kLargeLayout.max_buttons == 2 * kLargeLayout.max_single_rows);

// Unlike append_desc_cell this cuts: at label_width 10 the room is 22, whatever the description's
// length.
void append_large_desc_cell(std::string& out, std::string_view description, int label_width) {
  // (K), the label cell, a space: 5 + label_width characters before it.
  const size_t room = static_cast<size_t>(std::max(0, kLargeItemWidth - 5 - label_width));
  out.append(description.data(), std::min(description.size(), room));
  if (description.size() < room) out.append(room - description.size(), ' ');
}

}  // namespace glymora
