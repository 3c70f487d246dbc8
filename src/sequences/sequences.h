// The ECMA-48 control sequences that both the ANS file and the operator's
// terminal are drawn with.
#pragma once

#include <string>

namespace glymora {

// CUP - ECMA-48 8.3.21: the cursor to a row and column counted from 1.
void append_cursor_position(std::string& out, int row, int column);

}  // namespace glymora
