/*
 * Lays a menu out at 40 columns as ANSI bytes, as painted grid cells and as plain text.
 * narrow_places gives each item its row and label cell; narrow_ans draws from those, sending every
 * piece both to the byte string and to the grid, so the two must be changed together. narrow_txt
 * walks the items itself but cuts descriptions by the same narrow_desc_room. Labels have to pass
 * narrow_fits first, or the rows grow wider than the screen.
 */
#include "narrow/narrow.h"

#include <algorithm>

#include "cells/cells.h"
#include "sequences/sequences.h"

namespace glymora {

namespace {

#define ESC "\x1b"

constexpr int kInner = kNarrowColumns - 2;  // between the side lines
constexpr int kTitleBarRow = 3;

// The PC attributes of the 80-column frame: lit and shaded edges, the
// title bar, the hotkey box, label and description cells.
constexpr uint8_t kLit = 0x7F, kShade = 0x78, kBar = 0x47, kBox = kItemAttr, kKey = kHotkeyAttr,
                  kDesc = kDescriptionAttr, kBlank = 0x07;

// Centres the title in 36 characters, an odd blank going to the right: a 5-letter title gets 15
// before and 16 after. The cut comes first, since a longer title would make the unsigned
// subtraction wrap.
std::string narrow_title(std::string_view title) {
  std::string field(kNarrowTitleField, ' ');
  title = title.substr(0, kNarrowTitleField);
  field.replace((kNarrowTitleField - title.size()) / 2, title.size(), title);
  return field;
}

// Paints cells from left to right, starting at column 1 and moving on by one for each character,
// so calls must come in screen order.
struct Row {
  Grid& grid;
  int row;
  int at = 1;
  void paint(char ch, uint8_t attr) { grid.put(row, at++, static_cast<uint8_t>(ch), attr); }
  void paint(std::string_view text, uint8_t attr) {
    for (char ch : text) paint(ch, attr);
  }
};

// A side line, `fill` across the inside, a side line: the frame's edges.
void paint_edge(Grid& grid, int row, char left, char fill, char right, uint8_t fill_attr) {
  Row r{grid, row};
  r.paint(left, kLit);
  r.paint(std::string(kInner, fill), fill_attr);
  r.paint(right, kShade);
}

}  // namespace

bool narrow_fits(const Menu& menu) { return menu.label_width <= kNarrowLabelWidth; }

size_t narrow_desc_room(const Menu& menu) {
  // The clamp comes before the cast: a label width of 33 would otherwise turn -1 into a huge size.
  return static_cast<size_t>(std::max(0, kNarrowLabelWidth - menu.label_width));
}

std::string narrow_ans(const Menu& menu, Grid& grid) {
  // The whole grid is cleared, not just 40 columns, so nothing from an earlier painting remains.
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) grid.put(row, column, ' ', kBlank);
  std::string out;
  out.reserve(2048);
  const std::string field = narrow_title(menu.title);
  // The top edge, the title bar between its ornaments, the rule under it.
  out += ESC "[0;37;40m" ESC "[2J";
  // Rows are reached by cursor positioning, never by line feeds, which would be turned into CR LF
  // on saving.
  append_cursor_position(out, 2, 1);
  out += ESC "[1;37;47m\xDA";
  out.append(kInner, '\xC4');
  out += ESC "[30m\xBF";
  paint_edge(grid, 2, '\xDA', '\xC4', '\xBF', kLit);
  append_cursor_position(out, kTitleBarRow, 1);
  out += ESC "[37m\xB3" ESC "[0;37;41m\xEC";
  out += field;
  out += "\xEC" ESC "[1;47;30m\xB3";
  Row bar{grid, kTitleBarRow};
  bar.paint('\xB3', kLit);
  bar.paint('\xEC', kBar);
  bar.paint(field, kBar);
  bar.paint('\xEC', kBar);
  bar.paint('\xB3', kShade);
  append_cursor_position(out, kTitleBarRow + 1, 1);
  out += ESC "[37m\xB3" ESC "[30m";
  out.append(kInner, '\xC4');
  // The closing colour change is for the next row, whose left side line is drawn without setting a
  // colour; each item row ends the same way.
  out += "\xB3" ESC "[37m";
  paint_edge(grid, kTitleBarRow + 1, '\xB3', '\xC4', '\xB3', kShade);

  // One choice to a row, every one of them, its description cut to the
  // room the longest label leaves.
  const size_t room = narrow_desc_room(menu);
  int row = kNarrowFirstItemRow;
  for (const ItemPlace& place : narrow_places(menu)) {
    const Item& item = place.item;
    row = place.row;
    std::string desc(item.description.substr(0, room));
    // Padding to the full room brings the right side line to column 40: with labels of 20 the room
    // is 12, and 5 + 21 + 1 + 12 + 1 = 40.
    desc.append(room - desc.size(), ' ');
    const char key = shown_hotkey(item.hotkey);
    append_cursor_position(out, row, 1);
    out += "\xB3 " ESC "[0;37;44m\xB3" ESC "[1m";
    out += key;
    out += ESC "[0;37;44m\xB3";
    out += place.cell;
    out += ESC "[1;47m " ESC "[0;30;47m";
    out += desc;
    out += ESC "[1;47;30m\xB3" ESC "[37m";
    Row r{grid, row};
    r.paint('\xB3', kLit);
    r.paint(' ', kLit);
    r.paint('\xB3', kBox);
    r.paint(key, kKey);
    r.paint('\xB3', kBox);
    r.paint(place.cell, kBox);
    r.paint(' ', kLit);
    r.paint(desc, kDesc);
    r.paint('\xB3', kShade);
    // After the loop this is the row below the last item, where the bottom edge goes: three items
    // fill rows 5 to 7 and the edge is row 8. With no items it is row 5.
    ++row;
  }
  append_cursor_position(out, row, 1);
  out += "\xC0" ESC "[30m";
  out.append(kInner, '\xC4');
  out += "\xD9" ESC "[0;37;40m";
  paint_edge(grid, row, '\xC0', '\xC4', '\xD9', kShade);
  return out;
}

#undef ESC

std::vector<ItemPlace> narrow_places(const Menu& menu) {
  std::vector<ItemPlace> places;
  for (const Item& item : items(menu)) {
    const size_t k = places.size();
    ItemPlace p;
    p.item = item;
    p.row = kNarrowFirstItemRow + static_cast<int>(k);
    p.column = kLeftItemColumn + kHotkeyBoxWidth;
    append_single_label_cell(p.cell, item.label, item.hotkey, menu.label_width);
    // up, down, left and right are indexes into this list. Movement stops at the ends instead of
    // wrapping: for three items up is 0, 0, 1 and down is 1, 2, 2.
    p.up = k == 0 ? k : k - 1;
    p.down = k + 1;  // the last one's is put right below
    p.left = p.right = k;
    places.push_back(std::move(p));
  }
  if (!places.empty()) places.back().down = places.size() - 1;
  return places;
}

std::string narrow_txt(const Menu& menu) {
  // The descriptions are cut to the room the labels leave in any case.
  if (menu.charset != Charset::ascii) return narrow_txt(ascii_menu(menu, kNarrowLabelWidth));
  std::string out;
  out.reserve(1024);
  const std::string_view title = std::string_view(menu.title).substr(0, kNarrowTitleField);
  out += '\n';
  // "MAIN" gets 20 - 2 = 18 blanks and so starts in column 19, as it does in the ANS title bar.
  out.append(static_cast<size_t>(kNarrowColumns / 2) - title.size() / 2, ' ');
  out += title;
  out += '\n';
  out.append(kNarrowColumns - 1, '-');
  out += "\n\n";
  const size_t room = narrow_desc_room(menu);
  for (const Item& item : items(menu)) {
    out += "  (";
    out += shown_hotkey(item.hotkey);
    out += ')';
    append_single_label_cell(out, item.label, item.hotkey, menu.label_width);
    out += "  ";
    out += item.description.substr(0, room);
    // This works on the end of the whole text, so it has to run before the line feed is added.
    trim_right(out);
    out += '\n';
  }
  return out;
}

}  // namespace glymora
