/*
 * Builds ESC [ row ; column H in a stack buffer, then appends it to the caller's string in one go.
 */
#include "sequences/sequences.h"

#include <charconv>

namespace glymora {

void append_cursor_position(std::string& out, int row, int column) {
  char sequence[32] = "\x1b[";
  char* end = std::to_chars(sequence + 2, sequence + 14, row).ptr;
  *end++ = ';';
  end = std::to_chars(end, end + 12, column).ptr;
  *end++ = 'H';
  out.append(sequence, static_cast<size_t>(end - sequence));
}

}  // namespace glymora
