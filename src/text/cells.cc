#include "text/cells.h"

namespace glymora {

std::string label_cell(std::string_view label, char hotkey, int label_width, Column column) {
  std::string cell(column == Column::left ? 34 : 33, ' ');
  size_t at = 1;
  if (!label.empty() && label.front() == hotkey) {
    label.remove_prefix(1);
    at = 0;
  }
  if (at + label.size() > cell.size()) cell.resize(at + label.size(), ' ');
  cell.replace(at, label.size(), label);
  if (cell.size() > static_cast<size_t>(label_width) + 1) cell.resize(static_cast<size_t>(label_width) + 1);
  return cell;
}

std::string desc_cell(std::string_view description, int label_width) {
  size_t width = label_width >= 35 ? 0 : static_cast<size_t>(35 - label_width);
  std::string cell(description);
  if (cell.size() <= width) cell.resize(width, ' ');
  else if (cell.size() < 34) cell.resize(34, ' ');
  return cell;
}

void trim_right(std::string& s) {
  size_t end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  s.resize(end);
}

char shown_hotkey(char hotkey) { return hotkey == '\0' ? ' ' : hotkey; }

}  // namespace glymora
