// The menu linter: a menu can be written and still not show what was
// meant. Its warnings go to standard error and change no byte of any output.
#pragma once

#include <string>

#include "menu/layout.h"
#include "menu/menu.h"
#include "names/names.h"

namespace glymora {

// One line per finding, "glymora: FILE:LINE: warning: ...\n", in the order
// of the datafile's lines; empty when all is well. With a board, also the
// hotkeys that are that board's own commands where the menu is shown.
std::string diagnose(const Menu& menu, const std::string& datafile,
                     const Layout& layout = kClassicLayout, const Board* board = nullptr);

// For a menu the RIP screen refuses, what to change, as one line
// "glymora: FILE: ..."; empty for a menu that fits.
// In the classic layout it also says what the large one holds.
std::string refusal_reason(const Menu& menu, const std::string& datafile,
                           const Layout& layout = kClassicLayout);

// With a board, for a menu whose frame leaves fewer rows under it than the
// board's prompt takes, so that the prompt would scroll the frame's top off
// the caller's screen, how many choices the layout holds with that prompt,
// as one line "glymora: FILE: ..."; empty when the prompt has its rows.
std::string prompt_refusal(const Menu& menu, const std::string& datafile, const Layout& layout,
                           const Board& board, bool lightbar);

// For a menu whose labels do not fit the 40-column screens of the narrow
// layout, the longest label and by how much to shorten it; empty when
// they fit.
std::string narrow_refusal(const Menu& menu, const std::string& datafile);

}  // namespace glymora
