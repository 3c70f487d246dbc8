// Warnings for the operator: a menu can be written and still not show what
// was meant. They go to standard error and change no byte of any output.
#pragma once

#include <string>
#include <string_view>

#include "menu/menu.h"

namespace glymora {

// A file's name as one line shows it: control characters escaped (\n, \t,
// \xHH), so that every message stays one line.
std::string escaped_name(std::string_view name);

// One line per finding, "glymora: FILE:LINE: warning: ...\n", in the order
// of the datafile's lines; empty when all is well.
std::string diagnose(const Menu& menu, const std::string& datafile);

// For a menu the RIP screen refuses, what to change, as one line
// "glymora: FILE: ..."; empty for a menu that fits.
std::string refusal_reason(const Menu& menu, const std::string& datafile);

}  // namespace glymora
