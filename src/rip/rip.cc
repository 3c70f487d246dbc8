#include "rip/rip.h"

namespace glymora {

char mega_digit(int16_t d) {
  return static_cast<char>(d >= 0 && d <= 9 ? '0' + d : d + 55);
}

std::string meganum2(int16_t v) {
  auto high = static_cast<int16_t>(v / 36);
  auto low = static_cast<int16_t>(v - 36 * high);
  return {mega_digit(high), mega_digit(low)};
}

namespace {

int16_t i16(int v) { return static_cast<int16_t>(v); }

// Appends M(v), the two MegaNum digits of v in 16 bits.
void m(std::string& out, int v) {
  auto value = i16(v);
  auto high = static_cast<int16_t>(value / 36);
  const char digits[2] = {mega_digit(high), mega_digit(static_cast<int16_t>(value - 36 * high))};
  out.append(digits, 2);
}

void append_escaped(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\\' || c == '|' || c == '!') {
      out.append(text.data() + start, k - start);
      out += '\\';
      start = k;
    }
  }
  out.append(text.data() + start, text.size() - start);
}

}  // namespace

RipLayout rip_layout(const Menu& menu) {
  RipLayout l;
  l.buttons = button_count(menu);
  l.label_cell = i16((menu.label_width + 2) * 10);
  l.desc_cell = i16((menu.desc_width + 2) * 10);
  if (l.buttons <= 4) {
    l.width = i16(l.label_cell + l.desc_cell);
    l.height = i16(27 * l.buttons + 60);
  } else if (l.buttons <= 16) {
    l.width = i16(2 * (l.label_cell + l.desc_cell) + 10);
    l.height = i16((27 * l.buttons) / 2 + 77);
  } else {
    l.fit = RipFit::too_many_buttons;
    return l;
  }
  l.x0 = i16((639 - l.width) / 2);
  if (l.width > 639) {
    l.fit = RipFit::too_wide;
    return l;
  }
  l.y0 = i16((340 - l.height) / 2);
  return l;
}

void rip_header(std::string& out, int16_t x0, int16_t y0, int16_t w, int16_t h, int16_t colour,
                std::string_view title) {
  const int x1 = x0 + w, y1 = y0 + h, yt = y0 + 30;
  // Forget old mouse fields, reset the windows, then the window's background
  // as one plain button.
  out += "\n!|1K|*|1B00000200LC0300000F080700000007000000|1U";
  m(out, x0), m(out, y0), m(out, x1), m(out, y1);
  out += "0000";
  // The title bar: a button across the top 30 units, its surface the menu
  // colour, the title in font 01 at size 03.
  out += "\n!|1B00000206JK030F000F08";
  m(out, colour);
  out += "00000F07000000|Y01000300|1U";
  m(out, x0), m(out, y0), m(out, x1), m(out, yt);
  out += "0000<>";
  append_escaped(out, title);
  out += "<>";
  // Dark grey under the bar, then white one unit lower and two to the left.
  out += "\n!|c08|W00|=00000001|L";
  m(out, x0), m(out, yt), m(out, x1), m(out, yt);
  out += "|c0F|L";
  m(out, x0 - 2), m(out, yt + 1), m(out, x1 - 2), m(out, yt + 1);
}

void rip_button_style(std::string& out, int16_t width, int16_t colour) {
  out += "\n!|Y00000100|c00|1B";
  m(out, width);
  out += "0K0201EY010F000F0807000A";
  m(out, colour);
  out += "0700005A";
}

void rip_item(std::string& out, int16_t x, int16_t y, int16_t label_cell, std::string_view label, char hotkey,
              std::string_view description) {
  out += "\n!|1U";
  m(out, x), m(out, y);
  out += "0000";
  m(out, static_cast<unsigned char>(hotkey));
  out += "20<>";
  append_escaped(out, label);
  out += "<>";
  // The host text is what a click sends: NUL in RIPscrip's caret form.
  if (hotkey == '\0') out += "^@";
  else append_escaped(out, std::string_view(&hotkey, 1));
  out += "\n!|@";
  m(out, x + label_cell + 8), m(out, y + 7);
  append_escaped(out, description);
}

std::string rip_script(const Menu& menu, const RipLayout& l) {
  std::string out;
  out.reserve(1024);
  const int16_t colour = menu_colour(menu);
  rip_header(out, l.x0, l.y0, l.width, l.height, colour, menu.title);
  rip_button_style(out, l.label_cell, colour);
  const bool two_columns = l.buttons > 4;
  int item = 0;
  for (int i = kFirstItemRow; i < menu.line_count; i += 3, ++item) {
    const int column = two_columns ? item % 2 : 0;
    const int row = two_columns ? item / 2 : item;
    const int x = l.x0 + 15 + column * (l.label_cell + l.desc_cell);
    const int y = l.y0 + 50 + 27 * row;
    rip_item(out, i16(x), i16(y), l.label_cell, menu.row(i + 1), hotkey(menu, i), menu.row(i + 2));
  }
  out += "\n!|#|#|#";
  return out;
}

RipResult write_rip(const Menu& menu, const std::string& rip_name) {
  RipLayout layout = rip_layout(menu);
  if (layout.fit != RipFit::fits) return {layout.fit, SaveResult::ok};
  return {RipFit::fits, save_output(rip_name, rip_script(menu, layout))};
}

}  // namespace glymora
