// One menu made from its datafile: read, checked, written, previewed, in
// turn; a step that fails ends it, and says why.
#pragma once

#include <string>

#include "driver/session.h"
#include "environment/environment.h"

namespace glymora {

// The datafile's menu and the board's files beside it, its outputs claimed
// in the session so that no later datafile of the run replaces them.
Made make_menu(Session& session, const std::string& datafile);

// The preview for a terminal of these abilities: the painted screen, the
// 40-column one on a narrow terminal when the layout has it, or the text.
void present_preview(Made& made, const Abilities& abilities);

}  // namespace glymora
