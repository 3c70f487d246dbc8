#include "driver/diagnostics.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "rip/rip.h"

namespace glymora {

namespace {

// Findings by datafile line, each one line of text built from its parts.
struct Findings {
  std::vector<std::pair<int, std::string>> by_line;
  void add(int line, std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    by_line.emplace_back(line, std::move(text));
  }
};

bool is_clean_colour(const std::string& s) {
  size_t p = 0;
  while (p < s.size() && s[p] == ' ') ++p;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
  size_t digits = p;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
  if (p == digits) return false;
  while (p < s.size() && s[p] == ' ') ++p;
  return p == s.size();
}

bool contains_hotkey(const std::string& label, char key) {
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::any_of(label.begin(), label.end(), [&](char c) { return lower(c) == lower(key); });
}

}  // namespace

std::string diagnose(const Menu& menu, const std::string& datafile) {
  Findings f;
  // The datafile line a row came from; a row past the end of the file (a
  // group cut short) is named by the file's last line.
  auto line_of = [&](int row) {
    return row >= 0 && row < kTableRows && menu.source_line[static_cast<size_t>(row)] > 0
               ? menu.source_line[static_cast<size_t>(row)]
               : std::max(1, menu.source_line[static_cast<size_t>(std::max(0, menu.line_count - 1))]);
  };

  // A split line first: it explains what the other findings on it say.
  for (auto [line, length] : menu.long_lines)
    f.add(line, {"line is ", std::to_string(length),
                 " characters long; it is read as several rows of at most 98, moving every later line"});
  if (menu.line_count > 0) {
    const int16_t colour = menu_colour(menu);
    if (!is_clean_colour(menu.row(0)) || colour < 0 || colour > 15)
      f.add(line_of(0), {"colour line \"", menu.row(0), "\" is not a number from 0 to 15 (RIP colours); ",
                         std::to_string(colour), " is used"});
  }
  if (menu.line_count > 1) {
    const size_t len = menu.title.size();
    if (len > 35)
      f.add(line_of(1), {"title is ", std::to_string(len), " characters long; the ANS screen shows its first 35"});
    RipLayout layout = rip_layout(menu);
    if (layout.fit == RipFit::fits && static_cast<int>(len) * 10 > layout.width)
      f.add(line_of(1), {"title is wider than the RIP window (", std::to_string(len * 10),
                         " units at 10 a character, the window ", std::to_string(layout.width), ")"});
    if (menu.title.find("<>") != std::string::npos)
      f.add(line_of(1), {"title holds \"<>\", which splits the RIP title button's fields"});
  }

  int item = 0;
  for (int i = kFirstItemRow; i < menu.line_count; i += 3, ++item) {
    const char key = hotkey(menu, i);
    const std::string& label = menu.row(i + 1);
    if (menu.row(i).size() < 2)
      f.add(line_of(i), {"key line \"", menu.row(i), "\" has no second character: the item has no hotkey"});
    if (item % 2 == 1 && !(key >= 0x21 && key <= 0x7E))
      f.add(line_of(i), {"this item falls in the right column with no visible hotkey; the ANS and TXT menus leave it out"});
    if (i + 2 >= menu.line_count) {
      f.add(line_of(i), {"the last item group is incomplete: it has no ",
                         i + 1 >= menu.line_count ? "label or description" : "description", " line"});
      if (i + 1 >= menu.line_count) continue;
    }
    if (key != '\0' && !contains_hotkey(label, key))
      f.add(line_of(i + 1), {"label \"", label, "\" does not contain its hotkey '", std::string_view(&key, 1),
                             "'; the RIP button cannot highlight it"});
    if (label.find("<>") != std::string::npos)
      f.add(line_of(i + 1), {"label holds \"<>\", which splits the RIP button's fields"});
  }

  if (menu.ignored_from > 0)
    f.add(menu.ignored_from, {"lines from here on are ignored: at most 99 rows are read"});

  std::stable_sort(f.by_line.begin(), f.by_line.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [line, text] : f.by_line) {
    out += "glymora: ";
    out += datafile;
    out += ':';
    out += std::to_string(line);
    out += ": warning: ";
    out += text;
    out += '\n';
  }
  return out;
}

}  // namespace glymora
