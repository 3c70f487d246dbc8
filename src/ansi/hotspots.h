// Clickable labels for Synchronet: each item's hotkey and the words of its
// label wrapped in Synchronet's mouse hot-spot code, which it prints as the
// bare text and registers as a spot that sends the item's hotkey.
#pragma once

#include <string>

#include "menu/layout.h"
#include "menu/menu.h"

namespace glymora {

// The ANS screen's bytes with the hot spots written in; the screen they
// draw once Synchronet has read the codes is the same, cell for cell. A menu
// whose texts hold an @ keeps its bytes as they are.
std::string with_hot_spots(const std::string& ans, const Menu& menu, const Layout& layout);

}  // namespace glymora
