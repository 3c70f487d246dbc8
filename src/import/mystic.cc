// Mystic's menus read back: the text form of 1.10, a field a line, as
// TMenuData.Load reads it (mystic/bbs_menudata.pas:85-172): 14 lines of the
// menu, then 23 lines per item and 6 per command of the item.
#include <charconv>

#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "import/read.h"

namespace glymora {

namespace {

constexpr size_t kHeaderLines = 14;
constexpr size_t kItemLines = 23;
constexpr size_t kCommandLines = 6;
// mysMaxMenuCmds (mystic/records.pas:89).
constexpr size_t kMostCommands = 25;

// A text as Mystic shows it, its codes passed over as strMCILen passes
// them: each | with the two characters after it (mdl/m_strings.pas:
// 407-420); the code page 437 bytes in UTF-8.
std::string shown_text(std::string_view text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '|' && k + 2 < text.size()) {
      k += 2;
      continue;
    }
    out += text[k];
  }
  return cp437_to_utf8(out);
}

bool number(std::string_view line, size_t& value) {
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  return error == std::errc() && end == line.data() + line.size();
}

// The menu's name: the file's name without .mnu, in any case.
std::string menu_name(std::string_view file_name) {
  if (file_name.size() > 4 &&
      ascii_equal_ignoring_case(file_name.substr(file_name.size() - 4), ".mnu"))
    file_name.remove_suffix(4);
  return std::string(file_name);
}

// A character of a flags line, as strS2I reads one; 0 where there is none.
char flag(std::string_view flags, size_t k) { return k < flags.size() ? flags[k] : '0'; }

}  // namespace

ReadResult read_mystic(std::string_view bytes, std::string_view file_name) {
  ReadResult result;
  const std::vector<std::string_view> lines = text_lines(bytes);
  if (lines.size() < kHeaderLines) {
    result.error = "not a Mystic menu: it has " + std::to_string(lines.size()) +
                   " lines, and a menu's own fields take 14";
    return result;
  }
  ReadMenu menu;
  menu.name = menu_name(file_name);
  // Description, then the header shown above the list Mystic makes of the
  // items; the display file (bbs_menudata.pas:110-118).
  menu.title = shown_text(lines[0]);
  if (menu.title.empty()) menu.title = shown_text(lines[6]);
  menu.art = std::string(lines[8]);
  const std::string_view flags = lines[3];
  // A lightbar (menu type 1 or 2) draws each item's low and high texts;
  // the standard menu lists its texts (bbs_menus.pas:1362-1373).
  const bool lightbar = flag(flags, 1) == '1' || flag(flags, 1) == '2';
  if (flag(flags, 4) == '1')
    menu.warnings.emplace_back(4,
                               "the items of the theme's global.mnu, which this menu takes too "
                               "(bbs_menus.pas:1325-1328), are not carried: import that file");
  if (!lines[1].empty())
    menu.warnings.emplace_back(
        2, "the access \"" + shown_text(lines[1]) + "\" to the whole menu is not carried");
  size_t at = kHeaderLines;
  while (at < lines.size()) {
    if (at + kItemLines > lines.size()) {
      menu.warnings.emplace_back(at + 1, "the file ends inside an item; it is not carried");
      break;
    }
    size_t count = 0;
    if (!number(lines[at + 22], count) || count > kMostCommands) {
      result.error = "not a Mystic 1.10 menu: line " + std::to_string(at + 23) +
                     " should count the item's commands, and holds \"" +
                     cp437_to_utf8(lines[at + 22]) + "\"";
      return result;
    }
    ReadItem item;
    item.line = at + 1;
    item.text = shown_text(lines[at]);
    const std::string lit = shown_text(lines[at + 2]);
    if (item.text.empty() && lightbar) item.text = lit;
    item.key = cp437_to_utf8(lines[at + 3]);
    item.access = cp437_to_utf8(lines[at + 4]);
    // Display type 2 is never; an item without text is left out of the
    // list too (bbs_menus.pas:495-500).
    item.hidden = flag(lines[at + 5], 2) == '2' || item.text.empty();
    const size_t commands = at + kItemLines;
    if (commands + count * kCommandLines > lines.size()) {
      menu.warnings.emplace_back(item.line,
                                 "the file ends inside the item's commands; the item "
                                 "is not carried");
      break;
    }
    for (size_t k = 0; k < count; ++k) {
      const size_t c = commands + k * kCommandLines;
      item.commands.push_back({.command = cp437_to_utf8(lines[c]),
                               .data = cp437_to_utf8(lines[c + 2]),
                               .access = cp437_to_utf8(lines[c + 1])});
    }
    menu.items.push_back(std::move(item));
    at = commands + count * kCommandLines;
  }
  result.menus.push_back(std::move(menu));
  return result;
}

}  // namespace glymora
