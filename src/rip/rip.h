// The RIPscrip menu: the fit test, the layout in RIP screen units and the
// script itself; the RIPscrip vocabulary is ripscrip/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "menu/menu.h"

namespace glymora {

// The item font's characters are 10 RIP screen units wide.
inline constexpr int kUnitsPerCharacter = 10;

// The colour the script writes: the menu's own when its two MegaNum digits
// are digits (0-9, A-Z), else 15, so that no colour can put a control
// character, a bar or a byte above 0x7F into the file.
int16_t rip_colour(int16_t colour);

enum class RipFit { fits, too_many_buttons, too_wide };

struct RipLayout {
  RipFit fit = RipFit::fits;
  int16_t buttons = 0;     // n
  int16_t label_cell = 0;  // LW
  int16_t desc_cell = 0;   // DW
  int16_t width = 0;       // W
  int16_t height = 0;      // H
  int16_t x0 = 0, y0 = 0;
};

// One column up to 4 buttons, two up to 16; then the width test.
RipLayout rip_layout(const Menu& menu);
bool two_columns(const RipLayout& layout);

void rip_header(std::string& out, int16_t x0, int16_t y0, int16_t width, int16_t height,
                int16_t colour, std::string_view title);
void rip_button_style(std::string& out, int16_t width, int16_t colour);
void rip_item(std::string& out, int16_t x, int16_t y, int16_t label_cell, std::string_view label,
              char hotkey, std::string_view description);

// The script's bytes for a menu that fits, before line feeds become CR LF.
std::string rip_script(const Menu& menu, const RipLayout& layout);

}  // namespace glymora
