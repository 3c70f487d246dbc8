/*
 * Builds the fixed-width label and description columns of a menu row by appending to the caller's
 * string, so a row grows left to right in one buffer; the string-returning forms wrap the
 * appending ones.
 */
#include "text/cells.h"

#include <algorithm>

namespace glymora {

void append_label_cell(std::string& out, std::string_view label, char hotkey, int label_width, Column column) {
  const size_t field = column == Column::left ? 34 : 33;
  // The extra column holds the space before a label that does not repeat its hotkey: at width 8,
  // "Files" under F gives "iles" and five spaces, nine in all.
  const size_t limit = static_cast<size_t>(label_width) + 1;
  size_t at = 1;
  if (!label.empty() && label.front() == hotkey) {
    label.remove_prefix(1);
    at = 0;
  }
  // The text over a field of spaces, lengthened for a longer text, then cut.
  const size_t width = std::min(std::max(field, at + label.size()), limit);
  const size_t before = std::min(at, width);
  const size_t shown = std::min(label.size(), width - before);
  out.append(before, ' ');
  out.append(label.data(), shown);
  out.append(width - before - shown, ' ');
}

void append_desc_cell(std::string& out, std::string_view description, int label_width) {
  const size_t width = label_width >= 35 ? 0 : static_cast<size_t>(35 - label_width);
  // Never cut: at label width 10 the room is 25, and a longer text of 30 is padded to 34 instead.
  out.append(description.data(), description.size());
  if (description.size() <= width) out.append(width - description.size(), ' ');
  else if (description.size() < 34) out.append(34 - description.size(), ' ');
}

std::string label_cell(std::string_view label, char hotkey, int label_width, Column column) {
  std::string cell;
  append_label_cell(cell, label, hotkey, label_width, column);
  return cell;
}

std::string desc_cell(std::string_view description, int label_width) {
  std::string cell;
  append_desc_cell(cell, description, label_width);
  return cell;
}

void trim_right(std::string& s) {
  size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  s.resize(end);
}

// A NUL would otherwise land in the text output.
char shown_hotkey(char hotkey) { return hotkey == '\0' ? ' ' : hotkey; }

}  // namespace glymora
