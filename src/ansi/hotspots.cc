#include "ansi/hotspots.h"

#include <string_view>
#include <vector>

#include "cells/cells.h"
#include "menu/layout.h"

namespace glymora {

namespace {

// Synchronet reads @`TEXT`CMD@ as a strict hot spot: TEXT printed in the
// colour in force, CMD sent as keys when a mouse click lands on it
// (src/sbbs3/atcodes.cpp:156-169). A code ends at the first @ within 127
// bytes and is no code if it holds a blank (atcodes.cpp:127-137), so TEXT
// is one word without @ or backquote, and CMD is C-unescaped
// (src/xpdev/genwrap.c:166-252): a backslash goes doubled. The strict kind
// answers only on its own cells, not in the gap to the next item
// (src/sbbs3/terminal.cpp:300-324).
void append_spot(std::string& out, std::string_view text, char key) {
  out += "@`";
  out += text;
  out += '`';
  if (key == '\\') out += '\\';
  out += key;
  out += '@';
}

// The words of a text as spots; blanks and backquotes between them as they
// are. Words are cut at 100 bytes, well inside the 126 a code may hold.
void append_words(std::string& out, std::string_view text, char key) {
  constexpr size_t kLongestWord = 100;
  for (size_t at = 0; at < text.size();) {
    if (text[at] == ' ' || text[at] == '`') {
      out += text[at++];
      continue;
    }
    size_t end = at;
    while (end < text.size() && end - at < kLongestWord && text[end] != ' ' && text[end] != '`')
      ++end;
    append_spot(out, text.substr(at, end - at), key);
    at = end;
  }
}

bool holds_at(std::string_view text) { return text.find('@') != std::string_view::npos; }

}  // namespace

std::string with_hot_spots(const std::string& ans, const Menu& menu, const Layout& layout) {
  // A lone @ in a text could pair with a code's own and eat what lies
  // between: such a menu gets no spots.
  if (holds_at(menu.title)) return ans;
  for (const Item& item : items(menu))
    if (holds_at(item.label) || holds_at(item.description)) return ans;

  // Every item's hotkey stands in the same few bytes, which nothing else in
  // the file holds (texts hold no escape), its label cell right after.
  const std::string box_end = "\x1b[0;37;44m\xB3";
  std::string out;
  out.reserve(ans.size() + 512);
  size_t copied = 0;
  auto item_spots = [&](const Item& item, Column column) {
    const char key = item.hotkey;
    const std::string box = std::string("\x1b[1m") + shown_hotkey(key) + box_end;
    const size_t at = ans.find(box, copied);
    if (at == std::string::npos) return;
    const size_t key_at = at + 4;
    out.append(ans, copied, key_at - copied);
    const LabelCellLayout cell = label_cell_layout(item.label, key, menu.label_width, column);
    const size_t text_at = key_at + 1 + box_end.size() + cell.before;
    if (!visible_hotkey(key) || key == '@') {
      copied = key_at;
      return;
    }
    append_spot(out, std::string_view(&key, 1), key);
    out.append(ans, key_at + 1, text_at - key_at - 1);
    append_words(out, cell.text.substr(0, cell.shown), key);
    copied = text_at + cell.shown;
  };
  // Only the classic pairs give a right item the right column's label cell.
  const bool pairs = layout.kind == LayoutKind::classic && two_to_a_row(menu, layout);
  for (const ItemRow& row : item_rows(menu, layout)) {
    item_spots(row.left, Column::left);
    if (row.right) item_spots(*row.right, pairs ? Column::right : Column::left);
  }
  out.append(ans, copied);
  return out;
}

}  // namespace glymora
