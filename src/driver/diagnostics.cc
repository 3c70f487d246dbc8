/*
 * Checks a parsed menu for what would display wrongly and returns the findings as warning text for
 * the operator. The checks run by subject, not by line, so each finding is stored with its
 * datafile line and the list is sorted before any text is built. Menu rows count from 0 and
 * datafile lines from 1, and a split line makes several rows, so row-based findings pass through
 * one row-to-line mapping first.
 */
#include "driver/diagnostics.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "cells/cells.h"
#include "rip/rip.h"
#include "screen/screen.h"

namespace glymora {

namespace {

// Findings by datafile line, each one line of text built from its parts.
struct Findings {
  std::vector<std::pair<int, std::string>> by_line;
  // The parts are views, some of them into std::to_string temporaries that die when the calling
  // statement ends, so they are joined into an owned string here.
  void add(int line, std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    by_line.emplace_back(line, std::move(text));
  }
};

bool contains_hotkey(const std::string& label, char key) {
  // std::tolower is undefined for negative values, which a plain char above 127 can be.
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::any_of(label.begin(), label.end(), [&](char c) { return lower(c) == lower(key); });
}

}  // namespace

std::string escaped_name(std::string_view name) {
  std::string shown;
  for (char c : name) {
    // Unsigned, so that bytes from 0x80 up do not compare as negative and fall under 0x20; they
    // pass through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') shown += "\\n";
    else if (c == '\t') shown += "\\t";
    else if (c == '\r') shown += "\\r";
    else if (byte < 0x20 || byte == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      // High half first: 0x1B gives 1, then B, shown as \x1B.
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      // A backslash is not doubled, so the result is for display and cannot be turned back into
      // the name.
      shown += c;
    }
  }
  return shown;
}

std::string diagnose(const Menu& menu, const std::string& datafile) {
  Findings findings;
  // The datafile line a row came from; a row past the end of the file (a
  // group cut short) is named by the file's last line.
  auto line_of = [&](int row) {
    return row >= 0 && row < kTableRows && menu.source_line[static_cast<size_t>(row)] > 0
               ? menu.source_line[static_cast<size_t>(row)]
               : std::max(1, menu.source_line[static_cast<size_t>(std::max(0, menu.line_count - 1))]);
  };

  // A split line first: it explains what the other findings on it say.
  for (auto [line, length] : menu.long_lines)
    findings.add(line, {"line is ", std::to_string(length),
                 " characters long; it is read as several rows of at most 98, moving every later line"});
  if (menu.line_count > 0) {
    // Judged as written, before the number wraps to 16 bits.
    const ColourLine colour = read_colour_line(menu.row(0));
    if (!colour.clean || colour.written < 0 || colour.written > 15) {
      // If rip_colour changes the value, the message claims the changed colour for the RIP file
      // only.
      const int16_t used = rip_colour(colour.value);
      findings.add(line_of(0), {"colour line \"", menu.row(0), "\" is not a number from 0 to 15 (RIP colours); ",
                                std::to_string(used), used == colour.value ? " is used" : " is used in the RIP file"});
    }
  }
  if (menu.line_count > 1) {
    const size_t len = menu.title.size();
    if (len > kTitleField)
      findings.add(line_of(1), {"title is ", std::to_string(len), " characters long; the ANS screen shows its first ",
                         std::to_string(kTitleField)});
    RipLayout layout = rip_layout(menu);
    const size_t title_units = len * kUnitsPerCharacter;
    // Width is judged only for a layout that fits; for the others refusal_reason gives the
    // explanation.
    if (layout.fit == RipFit::fits && title_units > static_cast<size_t>(layout.width))
      findings.add(line_of(1), {"title is wider than the RIP window (", std::to_string(title_units), " units at ",
                         std::to_string(kUnitsPerCharacter), " a character, the window ",
                         std::to_string(layout.width), ")"});
    if (menu.title.find("<>") != std::string::npos)
      findings.add(line_of(1), {"title holds \"<>\", which splits the RIP title button's fields"});
  }

  // The groups that the ANS and TXT menus leave out of their right column.
  std::vector<bool> left_out(kTableRows + 2 * kGroupRows);
  for (const ItemRow& row : item_rows(menu))
    if (row.right == 0) left_out[static_cast<size_t>(row.left + kGroupRows)] = true;

  for (int i = kFirstItemRow; i < menu.line_count; i += kGroupRows) {
    const char key = hotkey(menu, i);
    const std::string& label = menu.row(i + 1);
    if (menu.row(i).size() < 2)
      findings.add(line_of(i), {"key line \"", menu.row(i), "\" has no second character: the item has no hotkey"});
    if (left_out[static_cast<size_t>(i)] && !visible_hotkey(key))
      findings.add(line_of(i), {"this item falls in the right column with no visible hotkey; the ANS and TXT menus leave it out"});
    // For a group at row 5, a line_count of 7 lacks only the description and the label checks
    // still run; a line_count of 6 lacks both, and the group ends here.
    if (i + 2 >= menu.line_count) {
      findings.add(line_of(i), {"the last item group is incomplete: it has no ",
                         i + 1 >= menu.line_count ? "label or description" : "description", " line"});
      if (i + 1 >= menu.line_count) continue;
    }
    // A zero key has no letter to look for, and a short key line already has its own finding.
    if (key != '\0' && !contains_hotkey(label, key))
      findings.add(line_of(i + 1), {"label \"", label, "\" does not contain its hotkey '", std::string_view(&key, 1),
                             "'; the RIP button cannot highlight it"});
    if (label.find("<>") != std::string::npos)
      findings.add(line_of(i + 1), {"label holds \"<>\", which splits the RIP button's fields"});
  }

  if (menu.ignored_from > 0)
    findings.add(menu.ignored_from, {"lines from here on are ignored: at most 99 rows are read"});

  // Stable, so findings on one line keep the order they were added in and the split-line warning
  // stays first.
  std::stable_sort(findings.by_line.begin(), findings.by_line.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [line, text] : findings.by_line) {
    out += "glymora: ";
    out += escaped_name(datafile);
    out += ':';
    out += std::to_string(line);
    out += ": warning: ";
    out += text;
    out += '\n';
  }
  return out;
}

}  // namespace glymora
