/*
 * Builds the menu screen in memory by copying template rows into a Grid and painting the title and
 * the items over them. The template has to come first, since laying it overwrites whole rows. Each
 * item painter then runs a Painter along one row, from the hotkey box through the label to the
 * description. A row's left item must be painted before its right one, because the left one lays
 * the whole row afresh.
 */
#include "screen/screen.h"

#include <algorithm>

namespace glymora {

namespace {

int offset_of(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }

}  // namespace

// Centres the title in a field of spaces. Both halves round down, so a title of 5 characters
// starts 2 before the middle; cutting it to kTitleField first keeps the start from falling below
// 0.
std::string title_field(std::string_view title) {
  std::string field(kTitleField, ' ');
  title = title.substr(0, kTitleField);
  field.replace(kTitleField / 2 - title.size() / 2, title.size(), title);
  return field;
}

void copy_template_rows(Grid& grid, int first, int last, int dest) {
  // A row outside the template or the screen is skipped by itself while dest still advances, so
  // the other rows keep their places.
  for (int row = first; row <= last; ++row, ++dest) {
    if (row < 1 || row > kTemplateRows || dest < 1 || dest > kScreenRows) continue;
    const TemplateRow& source = screen_template()[static_cast<size_t>(row - 1)];
    std::copy(source.begin(), source.end(), grid.cells.begin() + offset_of(dest, 1));
  }
}

void show_template(Grid& grid) { copy_template_rows(grid, 1, kScreenRows, 1); }

void show_title(Grid& grid, std::string_view title) {
  const std::string field = title_field(title);
  // The template's attributes are reused cell by cell, so the title changes only the characters of
  // the bar.
  const TemplateRow& bar = screen_template()[kTitleRow - 1];
  for (size_t k = 0; k < field.size(); ++k)
    grid.put(kTitleRow, kTitleColumn + static_cast<int>(k), static_cast<uint8_t>(field[k]),
             bar[kTitleColumn - 1 + k].attr);
}

namespace {

// Paints cells one after another along the flat buffer, so a long cell
// continues on the next row, which the painters lay afresh after it.
struct Painter {
  Grid& grid;
  int row;
  int at;
  void paint(char ch, uint8_t attr) { grid.put(row, at++, static_cast<uint8_t>(ch), attr); }
  // The hotkey between two of the frame's side lines.
  void hotkey(char key) {
    paint('\xB3', kItemAttr);
    paint(key, kHotkeyAttr);
    paint('\xB3', kItemAttr);
  }
};

}  // namespace

void show_item(Grid& grid, int row, char hotkey, std::string_view label,
               std::string_view description, Column column, int label_width) {
  // Both sides take the left column's field: the painter always did.
  const LabelCellLayout cell = label_cell_layout(label, hotkey, label_width, Column::left);
  const size_t desc_width = desc_cell_width(description.size(), label_width);
  if (column == Column::left) copy_template_rows(grid, kEmptyMenuRow, kEmptyMenuRow, row);
  Painter p{grid, row, column == Column::left ? kLeftItemColumn : kRightItemColumn};
  p.hotkey(hotkey);
  // With before 2, shown 5 and width 9, cells 2 to 6 take the text and the other four are blank.
  for (size_t k = 0; k < cell.width; ++k)
    p.paint(k >= cell.before && k < cell.before + cell.shown ? cell.text[k - cell.before] : ' ',
            kItemAttr);
  ++p.at;  // left as the empty row has it
  for (size_t k = 0; k < desc_width; ++k)
    p.paint(k < description.size() ? description[k] : ' ', kDescriptionAttr);
  // Wipes whatever a long description spilled onto the next row, so items must be painted from the
  // top down.
  copy_template_rows(grid, kEmptyMenuRow, kEmptyMenuRow, row + 1);
}

void show_single_item(Grid& grid, int row, char hotkey, std::string_view label,
                      std::string_view description, int label_width) {
  std::string cell;
  append_single_label_cell(cell, label, hotkey, label_width);
  copy_template_rows(grid, kEmptyMenuRow, kEmptyMenuRow, row);
  Painter p{grid, row, kLeftItemColumn};
  p.hotkey(hotkey);
  for (char ch : cell) p.paint(ch, kItemAttr);
  ++p.at;  // left as the empty row has it
  // The bound is the column, not the description's length: a short text is padded, a long one cut,
  // and the last column keeps the template's cell.
  for (size_t k = 0; p.at < kScreenColumns; ++k)
    p.paint(k < description.size() ? description[k] : ' ', kDescriptionAttr);
  copy_template_rows(grid, kEmptyMenuRow, kEmptyMenuRow, row + 1);
}

// Unlike the other item painters, this leaves the row below alone, since large items stand on
// adjacent rows.
void show_large_item(Grid& grid, int row, char hotkey, std::string_view label,
                     std::string_view description, Column column, int label_width) {
  std::string cell;
  append_single_label_cell(cell, label, hotkey, label_width);
  std::string desc;
  append_large_desc_cell(desc, description, label_width);
  if (column == Column::left) copy_template_rows(grid, kEmptyMenuRow, kEmptyMenuRow, row);
  Painter p{grid, row, column == Column::left ? kLargeLeftColumn : kLargeRightColumn};
  p.hotkey(hotkey);
  for (char ch : cell) p.paint(ch, kItemAttr);
  ++p.at;  // left as the empty row has it
  for (char ch : desc) p.paint(ch, kDescriptionAttr);
}

}  // namespace glymora
