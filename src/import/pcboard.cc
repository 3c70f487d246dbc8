// PCBoard-style boards' .MNU: a text file of lines, the title, the display
// file, the help file, the prompts, then one OPT,SEC,TYPE,INFO line per
// option (crates/doc/PCBoard_Filespec/MNUSPEC.DOC:11-101 in Icy Board's
// tree). Icy Board, which imports it, reads it as code page 437 unless it
// starts with UTF-8's byte order mark (icy_board/mod.rs:983-995,
// icy_board/menu.rs:80-170).
#include <string>
#include <utility>
#include <vector>

#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "import/read.h"
#include "import/reading.h"
#include "import/scan.h"

namespace glymora {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A field's text in UTF-8: its code page 437 bytes, or UTF-8 read as Rust's
// from_utf8_lossy reads it.
std::string decoded(std::string_view field, bool utf8) {
  return utf8 ? lenient_utf8(field) : cp437_to_utf8(field);
}

bool digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A count line: its number, or none where it holds none.
bool count_of(std::string_view line, size_t& count) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  if (!digits(line) || line.size() > 4) return false;
  count = std::stoul(std::string(line));
  return true;
}

// OPT,SEC,TYPE,INFO (MNUSPEC.DOC:94-101): the key typed, the security
// level it needs, the type of option and what the type takes; INFO is the
// rest of the line.
void read_option(std::string_view line, size_t number, ReadMenu& menu, bool utf8) {
  std::vector<std::string> fields;
  for (size_t k = 0; k < 3; ++k) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) break;
    fields.emplace_back(line.substr(0, comma));
    line.remove_prefix(comma + 1);
  }
  fields.emplace_back(line);
  if (fields.size() < 4 || fields[0].empty()) {
    warn(menu, number, "an option line that is not OPT,SEC,TYPE,INFO is left out");
    return;
  }
  // 17 (DIS) disables the option: a place holder (MNUSPEC.DOC:222-228).
  if (fields[2] == "17") {
    warn(menu, number,
         "option " + decoded(fields[0], utf8) + " is disabled (type 17): it is left out");
    return;
  }
  ReadItem item{.line = number, .key = decoded(fields[0], utf8)};
  if (fields[1] != "0" && !fields[1].empty()) item.access = fields[1];
  std::string info = decoded(fields[3], utf8);
  // 0 (MENU) loads the .MNU file INFO names (MNUSPEC.DOC:106-110): the
  // menu by its file's name.
  if (fields[2] == "0") {
    const size_t folder = info.find_last_of("\\/:");
    info = name_without(folder == std::string::npos ? info : info.substr(folder + 1), ".MNU");
  }
  item.commands.push_back({.command = fields[2], .data = std::move(info)});
  menu.items.push_back(std::move(item));
}

}  // namespace

ReadResult read_pcboard(std::string_view bytes, std::string_view file_name) {
  const bool utf8 = bytes.starts_with(kByteOrderMark);
  if (utf8) bytes.remove_prefix(kByteOrderMark.size());
  // A DOS editor's end of file.
  while (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  const std::vector<std::string_view> lines = text_lines(bytes);
  size_t prompts = 0, count = 0;
  // Title, display file, help file, prompt count, then the option count
  // after the prompts (MNUSPEC.DOC:11-23).
  if (lines.size() < 5 || !count_of(lines[3], prompts))
    return {.error =
                "no PCBoard menu: it starts with the title, the display file, the help "
                "file and a count of prompts"};
  const size_t at = 4 + prompts;
  if (at >= lines.size() || !count_of(lines[at], count))
    return {.error = "line " + std::to_string(at + 1) + ": no count of options"};
  ReadMenu menu{.name = name_without(file_name, ".MNU"), .title = decoded(lines[0], utf8)};
  // The display file's base name, then FORCE, HOT and THRU
  // (MNUSPEC.DOC:29-44).
  const std::string_view display = lines[1].substr(0, lines[1].find(','));
  menu.art = std::string(display);
  if (!lines[2].empty()) warn(menu, 3, "its help file is not carried over");
  if (prompts > 0)
    warn(menu, 5, "its own prompts are not carried over: glymora's menus prompt with the title");
  for (size_t k = 1; k <= count; ++k) {
    if (at + k >= lines.size()) {
      warn(menu, at + 1,
           "the count says " + std::to_string(count) + " options, the file holds " +
               std::to_string(k - 1));
      break;
    }
    read_option(lines[at + k], at + k + 1, menu, utf8);
  }
  return {.menus = {std::move(menu)}};
}

}  // namespace glymora
