// The RIPscrip menu: the fit test, the layout in RIP screen units and the
// script itself; the RIPscrip vocabulary is ripscrip/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "menu/layout.h"
#include "menu/menu.h"

namespace glymora {

// The item font's characters are 10 RIP screen units wide.
inline constexpr int kUnitsPerCharacter = 10;
// The classic buttons: 20 units high, the description 7 below their top.
inline constexpr int16_t kButtonHeight = 20;
inline constexpr int16_t kTextDrop = 7;

// The colour the script writes: the menu's own when its two MegaNum digits
// are digits (0-9, A-Z), else 15, so that no colour can put a control
// character, a bar or a byte above 0x7F into the file.
int16_t rip_colour(int16_t colour);

enum class RipFit { fits, too_many_buttons, too_wide };

struct RipLayout {
  RipFit fit = RipFit::fits;
  int16_t buttons = 0;     // n; in the large layout every group shown, also one cut short
  int16_t label_cell = 0;  // LW
  int16_t desc_cell = 0;   // DW
  int16_t width = 0;       // W
  int16_t height = 0;      // H
  int16_t x0 = 0, y0 = 0;
  // The buttons: their height, the units a character of the 8x8 face takes,
  // and where their rows start and how far apart they stand.
  int16_t button_height = 0;
  int16_t char_units = 0;
  int16_t item_left = 0, item_top = 0, pitch = 0;
  int16_t text_drop = 0;  // a description's top below its button's
  bool paired = false;    // two to a row
  bool chisel = true;     // the chiselled face, whose label stands 20 units in
  // The first row (of the 8x8 face's 43) of a text window under the menu
  // window, to the screen's foot; 0 for none.
  int16_t text_row = 0;
};

// One column up to 4 buttons, two up to 16; then the width test.
RipLayout rip_layout(const Menu& menu);
bool two_columns(const RipLayout& layout);
// The same in a chosen layout. The large one: 12-unit buttons 16 apart, a
// character 8 units, two to a row up to 36 choices or one to a row up to 18.
RipLayout rip_layout(const Menu& menu, const Layout& layout);

// The same with a text window for the board's prompt under the menu
// window, as wide as the screen and at least two rows high where the screen
// has room: the window moves up if it must.
RipLayout with_text_window(RipLayout layout);

// Where each item's button stands: its corner, and the item.
struct RipButton {
  int16_t x = 0, y = 0;
  Item item;
};
std::vector<RipButton> rip_buttons(const Menu& menu, const RipLayout& layout);

void rip_header(std::string& out, int16_t x0, int16_t y0, int16_t width, int16_t height,
                int16_t colour, std::string_view title);
void rip_button_style(std::string& out, int16_t width, int16_t colour,
                      int16_t height = kButtonHeight, bool chisel = true);
void rip_item(std::string& out, int16_t x, int16_t y, int16_t label_cell, std::string_view label,
              char hotkey, std::string_view description, int16_t text_drop = kTextDrop);

// The script's bytes for a menu that fits, before line feeds become CR LF.
std::string rip_script(const Menu& menu, const RipLayout& layout);

}  // namespace glymora
