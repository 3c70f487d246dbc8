#include "rip/rip.h"

#include <algorithm>
#include <initializer_list>

#include "ripscrip/ripscrip.h"

namespace glymora {

int16_t rip_colour(int16_t colour) {
  return meganum_value(meganum2(colour)) ? colour : int16_t{15};
}

namespace {

// The script's numbers are 16-bit and wrap, as on the machines RIPscrip
// was made for.
int16_t wrap16(int v) { return static_cast<int16_t>(v); }

// Appends the MegaNums of several numbers in a row, each wrapped to 16 bits.
void append_meganums(std::string& out, std::initializer_list<int> values) {
  for (int v : values) append_meganum(out, wrap16(v));
}

// The window's parts in RIP units: the button cells are a label's and a
// description's characters with a character's room either side; the title
// bar is 30 high; items start 15 in and 50 down, 27 apart.
constexpr int kCellMargin = 2;
constexpr int kColumnGap = 10;
constexpr int kOneColumnChrome = 60;
constexpr int kTwoColumnChrome = 77;
constexpr int kItemPitch = 27;
constexpr int kTitleBarHeight = 30;
constexpr int kItemLeft = 15;
constexpr int kItemTop = 50;
// The window is centred in the top 340 units of the screen's 350.
constexpr int kCentringHeight = 340;

// The widest texts each layout takes are those whose window still fits.
static_assert(((kOneColumnWidth + 2 * kCellMargin) * kUnitsPerCharacter) <= kRipMaxX &&
              ((kOneColumnWidth + 1 + 2 * kCellMargin) * kUnitsPerCharacter) > kRipMaxX);
static_assert(2 * (kTwoColumnWidth + 2 * kCellMargin) * kUnitsPerCharacter + kColumnGap <=
                  kRipMaxX &&
              2 * (kTwoColumnWidth + 1 + 2 * kCellMargin) * kUnitsPerCharacter + kColumnGap >
                  kRipMaxX);

// The three button styles. The window's background is one plain bevelled
// button; the title bar a plain one whose label has a drop shadow; each item
// a mouse button, chiselled and bevelled, its label from the left with the
// hotkey highlighted in the menu's colour.
constexpr ButtonStyle kWindowStyle{.orientation = kLabelCentre,
                                   .flags = kBevel | kPlain,
                                   .bevel = 3,
                                   .bright = 15,
                                   .dark = 8,
                                   .surface = 7,
                                   .corner = 7};

ButtonStyle title_bar_style(int16_t colour) {
  return {.orientation = kLabelCentre,
          .flags = kAdjustCentering | kPlain | kDropshadow,
          .bevel = 3,
          .foreground = 15,
          .bright = 15,
          .dark = 8,
          .surface = colour,
          .underline = 15,
          .corner = 7};
}

// A chisel would cross the label of a button too low for it.
ButtonStyle item_style(int16_t width, int16_t colour, int16_t height, bool chisel) {
  return {.width = width,
          .height = height,
          .orientation = kLabelCentre,
          .flags = kMouse | kBevel | kPlain | kDropshadow | (chisel ? kChisel : 0) | kInvertable,
          .bevel = 1,
          .foreground = 15,
          .bright = 15,
          .dark = 8,
          .surface = 7,
          .flags2 = kLeftJustify | kHighlightHotkey,
          .underline = colour,
          .corner = 7,
          .reserved = 190};  // "00005A"
}

// What sets a layout's buttons apart: their height, a character's units,
// where their rows start and how far apart they stand, the description's
// drop below a button's top, and the chiselled face.
struct ButtonMetrics {
  int16_t height, char_units, left, top, pitch, text_drop;
  bool chisel;
};

RipLayout with_buttons(const ButtonMetrics& m) {
  RipLayout layout;
  layout.button_height = m.height;
  layout.char_units = m.char_units;
  layout.item_left = m.left;
  layout.item_top = m.top;
  layout.pitch = m.pitch;
  layout.text_drop = m.text_drop;
  layout.chisel = m.chisel;
  return layout;
}

}  // namespace

bool two_columns(const RipLayout& layout) { return layout.buttons > kOneColumnButtons; }

RipLayout rip_layout(const Menu& menu) {
  RipLayout layout = with_buttons(
      {kButtonHeight, kUnitsPerCharacter, kItemLeft, kItemTop, kItemPitch, kTextDrop, true});
  layout.buttons = button_count(menu);
  layout.label_cell = wrap16((menu.label_width + kCellMargin) * kUnitsPerCharacter);
  layout.desc_cell = wrap16((menu.desc_width + kCellMargin) * kUnitsPerCharacter);
  if (layout.buttons > kMaxButtons) {
    layout.fit = RipFit::too_many_buttons;
    return layout;
  }
  if (!two_columns(layout)) {
    layout.width = wrap16(layout.label_cell + layout.desc_cell);
    layout.height = wrap16(kItemPitch * layout.buttons + kOneColumnChrome);
  } else {
    layout.width = wrap16(2 * (layout.label_cell + layout.desc_cell) + kColumnGap);
    layout.height = wrap16((kItemPitch * layout.buttons) / 2 + kTwoColumnChrome);
    layout.paired = true;
  }
  layout.x0 = wrap16((kRipMaxX - layout.width) / 2);
  if (layout.width > kRipMaxX) {
    layout.fit = RipFit::too_wide;
    return layout;
  }
  layout.y0 = wrap16((kCentringHeight - layout.height) / 2);
  return layout;
}

// After the script a board's text goes to the text window; with none set it
// starts at the screen's top and runs down over the menu. Synchronet's own
// menus set one under their graphics (text/menu/main.rip:2 in
// SynchronetBBS/sbbs), and SyncTERM's |w handler puts the cursor at its top
// left (src/syncterm/ripper.c:7982-8051). Its rows are those of the 8x8
// face, 8 units each; the window's bevel reaches 3 units beyond its box.
RipLayout with_text_window(RipLayout layout) {
  constexpr int kRowUnits = 8, kRows = 43, kBevel = 3, kWanted = 2;
  const int lowest_free = kRowUnits * (kRows - kWanted);
  const int bottom = layout.y0 + layout.height + kBevel;  // the first unit clear of it
  if (bottom > lowest_free)
    layout.y0 = wrap16(std::max(kBevel, layout.y0 - (bottom - lowest_free)));
  const int clear = layout.y0 + layout.height + kBevel;
  layout.text_row = wrap16(std::min(kRows - 1, (clear + kRowUnits - 1) / kRowUnits));
  return layout;
}

std::vector<RipButton> rip_buttons(const Menu& menu, const RipLayout& layout) {
  std::vector<RipButton> buttons;
  for (const Item& item : items(menu)) {
    const int column = layout.paired ? item.number % 2 : 0;
    const int row = layout.paired ? item.number / 2 : item.number;
    const int x = layout.x0 + layout.item_left + column * (layout.label_cell + layout.desc_cell);
    const int y = layout.y0 + layout.item_top + layout.pitch * row;
    buttons.push_back({wrap16(x), wrap16(y), item});
  }
  return buttons;
}

namespace {

// The large layout in RIP units: the 8x8 face, buttons 12 high and 16
// apart below the same 30-unit title bar, 12 units of margin each side.
// A chisel would cross the label of so low a button; without it the label
// stands 10 units in, and a button has as much room after it.
constexpr int kLargeCharUnits = 8;
constexpr int kLargeLabelRoom = 20;
constexpr int kLargeButtonHeight = 12;
constexpr int kLargePitch = 16;
constexpr int kLargeItemLeft = 12;
constexpr int kLargeItemTop = 38;
constexpr int kLargeBottom = 8;  // below the last button
constexpr int kLargeTextDrop = (kLargeButtonHeight - 8) / 2;
// A column's last description ends a character short of the column's end.
constexpr int kLargeSlack = 2 * kLargeItemLeft - kLargeCharUnits;
constexpr int kRipMaxY = kRipScreenHeight - 1;

RipLayout large_layout(const Menu& menu, const Layout& large) {
  RipLayout layout = with_buttons({kLargeButtonHeight, kLargeCharUnits, kLargeItemLeft,
                                   kLargeItemTop, kLargePitch, kLargeTextDrop, false});
  // Every choice the writers show, the last one also when it is cut short.
  layout.buttons = static_cast<int16_t>(items(menu).size());
  layout.label_cell = wrap16(menu.label_width * kLargeCharUnits + kLargeLabelRoom);
  layout.desc_cell = wrap16((menu.desc_width + kCellMargin) * kLargeCharUnits);
  const int sum = menu.label_width + menu.desc_width;
  layout.paired = two_to_a_row(menu, large);
  const int groups = layout.buttons;
  if (groups > (layout.paired ? large.max_buttons : large.max_single_rows)) {
    layout.fit = RipFit::too_many_buttons;
    return layout;
  }
  const int rows = layout.paired ? (groups + 1) / 2 : groups;
  // A lone choice needs no second column in the window.
  const int columns = layout.paired && groups > 1 ? 2 : 1;
  layout.width = wrap16(columns * (layout.label_cell + layout.desc_cell) + kLargeSlack);
  layout.height = wrap16(kLargeItemTop + kLargePitch * std::max(rows, 1) - kLargePitch +
                         kLargeButtonHeight + kLargeBottom);
  layout.x0 = wrap16((kRipMaxX - layout.width) / 2);
  if (sum > large.one_column_width) {
    layout.fit = RipFit::too_wide;
    return layout;
  }
  layout.y0 = wrap16((kRipMaxY - layout.height) / 2);
  return layout;
}

}  // namespace

RipLayout rip_layout(const Menu& menu, const Layout& layout) {
  return layout.kind == LayoutKind::large ? large_layout(menu, layout) : rip_layout(menu);
}

void rip_header(std::string& out, int16_t x0, int16_t y0, int16_t width, int16_t height,
                int16_t colour, std::string_view title) {
  const int x1 = x0 + width, y1 = y0 + height, yt = y0 + kTitleBarHeight;
  // Forget old mouse fields, reset the windows, then the window's background
  // as one plain button.
  out += "\n!|1K|*";
  append_button_style(out, kWindowStyle);
  out += "|1U";
  append_meganums(out, {x0, y0, x1, y1});
  out += "0000";
  // The title bar: a button across the top 30 units, its surface the menu
  // colour, the title in font 01 at size 03.
  out += "\n!";
  append_button_style(out, title_bar_style(colour));
  out += "|Y01000300|1U";
  append_meganums(out, {x0, y0, x1, yt});
  out += "0000<>";
  append_escaped(out, triplex_text(title));
  out += "<>";
  // Dark grey under the bar, then white one unit lower and two to the left.
  out += "\n!|c08|W00|=00000001|L";
  append_meganums(out, {x0, yt, x1, yt});
  out += "|c0F|L";
  append_meganums(out, {x0 - 2, yt + 1, x1 - 2, yt + 1});
}

void rip_button_style(std::string& out, int16_t width, int16_t colour, int16_t height,
                      bool chisel) {
  out += "\n!|Y00000100|c00";
  append_button_style(out, item_style(width, colour, height, chisel));
}

void rip_item(std::string& out, int16_t x, int16_t y, int16_t label_cell, std::string_view label,
              char hotkey, std::string_view description, int16_t text_drop) {
  out += "\n!|1U";
  append_meganums(out, {x, y});
  out += "0000";
  append_meganum(out, static_cast<unsigned char>(hotkey));
  out += "20<>";
  append_escaped(out, label);
  out += "<>";
  // The host text is what a click sends: NUL in RIPscrip's caret form.
  if (hotkey == '\0')
    out += "^@";
  else
    append_escaped(out, std::string_view(&hotkey, 1));
  out += "\n!|@";
  append_meganums(out, {x + label_cell + 8, y + text_drop});
  append_escaped(out, description);
}

std::string rip_script(const Menu& menu, const RipLayout& layout) {
  std::string out;
  out.reserve(2048);
  const int16_t colour = rip_colour(menu_colour(menu));
  rip_header(out, layout.x0, layout.y0, layout.width, layout.height, colour, menu.title);
  rip_button_style(out, layout.label_cell, colour, layout.button_height, layout.chisel);
  for (const RipButton& b : rip_buttons(menu, layout))
    rip_item(out, b.x, b.y, layout.label_cell, b.item.label, b.item.hotkey, b.item.description,
             layout.text_drop);
  // The text window: rows text_row to 42, columns 0 to 79, wrapping, the
  // 8x8 face.
  if (layout.text_row > 0) out += "\n!|w00" + meganum2(layout.text_row) + "271610";
  out += "\n!|#|#|#";
  return out;
}

}  // namespace glymora
