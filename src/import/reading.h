// What the readers share: a menu's name from its file's, the text of a
// value, and the warnings for what a menu cannot carry over.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "import/read.h"
#include "import/value.h"

namespace glymora {

// The file's name without `extension`, where it ends in it in any case
// (MAIN.MNU, main.mnu: MAIN, main); the whole name otherwise.
std::string name_without(std::string_view file_name, std::string_view extension);

// A string's text, or a number's or a boolean's as written; empty for any
// other value.
std::string scalar_text(const Value& value);

// A warning of the menu's, by its line.
void warn(ReadMenu& menu, size_t line, std::string text);
// A warning for each member of `object` that is not among `known`: what the
// board's file holds that the reader does not.
void warn_unread(ReadMenu& menu, const Value& object, std::initializer_list<std::string_view> known,
                 std::string_view where);

// Whether the file carries glymora's marker: glymora wrote it, in the form
// its generator for the board writes.
bool written_by_glymora(std::string_view bytes);

}  // namespace glymora
