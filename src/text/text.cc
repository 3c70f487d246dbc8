#include "text/text.h"

#include <algorithm>

#include "cells/cells.h"
#include "menu/layout.h"

namespace glymora {

namespace {

constexpr size_t kScreenWidth = 80;

// Each line cut at the screen's 80 columns, so that none wraps.
std::string cut_lines(const std::string& text) {
  std::string cut;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    cut.append(text, at, std::min(end - at, kScreenWidth));
    if (end < text.size()) cut += '\n';
    at = end + 1;
  }
  return cut;
}

constexpr std::string_view kDashes =
    "-------------------------------------------------------------------------------";

// The title centred on an 80-column line: 40 - len / 2 spaces before it,
// none from 80 characters on.
void append_title_line(std::string& out, const Menu& menu) {
  size_t len = menu.title.size();
  out += '\n';
  out.append(len >= kScreenWidth ? 0 : kScreenWidth / 2 - len / 2, ' ');
  out += menu.title;
}

void append_dashes(std::string& out) {
  out += '\n';
  out += kDashes;
  out += '\n';
}

void append_item(std::string& out, const Menu& menu, const Item& item, Column column) {
  out += "  (";
  out += shown_hotkey(item.hotkey);
  out += ')';
  append_label_cell(out, item.label, item.hotkey, menu.label_width, column);
  out += "  ";
  if (column == Column::left) {
    append_desc_cell(out, item.description, menu.label_width);
    return;
  }
  std::string desc = desc_cell(item.description, menu.label_width);
  trim_right(desc);
  out += desc;
}

void append_pairs(std::string& out, const Menu& menu) {
  for (const ItemRow& row : item_pairs(menu)) {
    out += '\n';
    append_item(out, menu, row.left, Column::left);
    if (row.right)
      append_item(out, menu, *row.right, Column::right);
    else
      out += '\n';
  }
}

// Items on rows of their own: an empty line under the dashes, as before
// pairs, then one line each.
void append_single_items(std::string& out, const Menu& menu) {
  out += '\n';
  for (const ItemRow& row : item_rows(menu)) {
    const Item& item = row.left;
    out += "  (";
    out += shown_hotkey(item.hotkey);
    out += ')';
    append_single_label_cell(out, item.label, item.hotkey, menu.label_width);
    out += "  ";
    std::string desc(item.description);
    trim_right(desc);
    out += desc;
    out += '\n';
  }
}

// Two to a row in the large layout: each item 37 characters from its own
// column, the rows one under the other, no line longer than its text.
void append_large_item(std::string& out, const Menu& menu, const Item& item) {
  out += '(';
  out += shown_hotkey(item.hotkey);
  out += ')';
  append_single_label_cell(out, item.label, item.hotkey, menu.label_width);
  out += ' ';
  append_large_desc_cell(out, item.description, menu.label_width);
}

void append_large_pairs(std::string& out, const Menu& menu) {
  out += '\n';
  for (const ItemRow& row : item_pairs(menu)) {
    out.append(kLargeLeftColumn - 1, ' ');
    append_large_item(out, menu, row.left);
    if (row.right) {
      out.append(kLargeRightColumn - kLargeLeftColumn - kLargeItemWidth, ' ');
      append_large_item(out, menu, *row.right);
    }
    trim_right(out);
    out += '\n';
  }
}

void append_rows(std::string& out, const Menu& menu, const Layout& layout) {
  if (!two_to_a_row(menu, layout))
    append_single_items(out, menu);
  else if (layout.kind == LayoutKind::classic)
    append_pairs(out, menu);
  else
    append_large_pairs(out, menu);
}

}  // namespace

std::string txt_menu(const Menu& menu, const Layout& layout) {
  if (menu.charset != Charset::ascii) return txt_menu(ascii_menu(menu), layout);
  std::string out;
  out.reserve(1024);
  append_title_line(out, menu);
  append_dashes(out);
  append_rows(out, menu, layout);
  return out;
}

std::string preview_txt(const Menu& menu, const Layout& layout) {
  if (menu.charset != Charset::ascii) return preview_txt(ascii_menu(menu), layout);
  if (layout.kind == LayoutKind::classic) return preview_txt(menu);
  std::string screen;
  append_dashes(screen);
  append_title_line(screen, menu);
  append_dashes(screen);
  // The rows only while they fit the screen, as in the classic preview.
  if (item_rows(menu, layout).size() <= static_cast<size_t>(layout.max_single_rows))
    append_rows(screen, menu, layout);
  return cut_lines(screen);
}

std::string txt_menu(const Menu& menu) { return txt_menu(menu, kClassicLayout); }

std::string preview_txt(const Menu& menu) {
  if (menu.charset != Charset::ascii) return preview_txt(ascii_menu(menu));
  std::string screen;
  append_dashes(screen);
  append_title_line(screen, menu);
  append_dashes(screen);
  // Always in pairs: the preview shows why a menu is too wide.
  if (button_count(menu) <= kMaxButtons) append_pairs(screen, menu);
  return cut_lines(screen);
}

}  // namespace glymora
