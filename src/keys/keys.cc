#include "keys/keys.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

#include "ascii/ascii.h"
#include "cells/cells.h"
#include "charset/cp437.h"
#include "message/message.h"

namespace glymora {

namespace {

constexpr std::array<std::pair<Action, std::string_view>, 20> kWords = {{
    {Action::goodbye, "goodbye"},   {Action::menu, "menu"},
    {Action::back, "back"},         {Action::files, "files"},
    {Action::download, "download"}, {Action::upload, "upload"},
    {Action::messages, "messages"}, {Action::post, "post"},
    {Action::mail, "mail"},         {Action::doors, "doors"},
    {Action::who, "who"},           {Action::users, "users"},
    {Action::settings, "settings"}, {Action::bulletins, "bulletins"},
    {Action::chat, "chat"},         {Action::info, "info"},
    {Action::feedback, "feedback"}, {Action::lastcallers, "lastcallers"},
    {Action::door, "door"},         {Action::raw, "raw"},
}};

bool blank(char c) { return c == ' ' || c == '\t'; }

// The next word of a line from `at`, which moves past it and the blanks
// after it.
std::string_view next_word(std::string_view line, size_t& at) {
  // Expects at to stand on the word's first character. At the end of the line the word is empty,
  // which callers test for to find a missing part. The view points into line and lives no longer
  // than its bytes.
  const size_t start = at;
  while (at < line.size() && !blank(line[at])) ++at;
  const std::string_view word = line.substr(start, at - start);
  while (at < line.size() && blank(line[at])) ++at;
  return word;
}

// A menu's name as NAME.DAT gives it: what every board can take as a
// file or menu name.
bool menu_name(std::string_view name) {
  return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// A datafile's hotkey and text as the operator's terminal shows them: a
// code page 437 menu's letters in UTF-8.
std::string quoted_hotkey(char key) {
  std::string out(1, '\'');
  const auto byte = static_cast<uint8_t>(key);
  if (byte < 0x80)
    out += key;
  else
    append_utf8(out, cp437_code_point(byte));
  out += '\'';
  return out;
}
std::string shown(std::string_view text) { return cp437_to_utf8(text); }

// A line in code page 437 bytes, as a code page 437 menu's hotkeys are: a
// line of valid UTF-8 has its letters turned into code page 437 (one code
// page 437 lacks stays as it is, and is no key); any other line is taken
// as code page 437 bytes already, as a DOS editor saves it.
std::string cp437_line(std::string_view line) {
  std::string out;
  while (!line.empty()) {
    const Utf8Char ch = next_utf8(line);
    // An empty result tells read_keys that the line is not UTF-8. What was converted so far is
    // dropped, so a line is never half converted: C3 followed by a space is no valid sequence, and
    // the whole line stays as it came.
    if (ch.length == 0) return {};
    const uint8_t byte =
        ch.code_point < 0x80 ? static_cast<uint8_t>(ch.code_point) : cp437_byte(ch.code_point);
    // Zero stands for a character without a code page 437 byte. Its UTF-8 bytes are copied, so as
    // a key it is longer than one character and fails the size check in read_keys, while inside a
    // comment it does no harm.
    if (byte == 0)
      out.append(line.substr(0, ch.length));
    else
      out += static_cast<char>(byte);
    line.remove_prefix(ch.length);
  }
  return out;
}

// A text in double quotes; built by appending, which GCC 12 does not
// misread as an overlapping copy.
std::string in_quotes(std::string_view text) {
  std::string out = "\"";
  out.append(text);
  out += '"';
  return out;
}

// A line of NAME.KEYS as it is read: the line, where reading stands, and
// the entry it makes.
struct KeyLineReader {
  std::string_view line;
  size_t at = 0;
  KeyLine entry;
  bool only = false;  // an access line, not an action
};

// Each step reads its part of a line into the entry, or says what is wrong
// with the line.
using Problem = std::optional<std::string>;

// Blank, or a comment: nothing to read.
bool nothing_to_read(KeyLineReader& r) {
  while (r.at < r.line.size() && blank(r.line[r.at])) ++r.at;
  return r.at == r.line.size() || r.line[r.at] == '#';
}

Problem read_key(KeyLineReader& r) {
  std::string_view key = next_word(r.line, r.at);
  if (key.size() == 2 && key[0] == '\\' && (key[1] == '#' || key[1] == '\\')) key.remove_prefix(1);
  // A key beyond ASCII is a code page 437 letter or sign; 0xFF is a
  // no-break space, 0x7F a control.
  if (key.size() != 1 || static_cast<unsigned char>(key[0]) <= ' ' || key[0] == '\x7F' ||
      static_cast<unsigned char>(key[0]) == 0xFF)
    return in_quotes(key) +
           " is not a key: a line starts with one printable character, then its action";
  r.entry.key = key[0];
  return {};
}

std::string action_list() {
  std::string list;
  for (const auto& w : kWords) list += (list.empty() ? "" : ", ") + std::string(w.second);
  return list;
}

Problem read_action(KeyLineReader& r) {
  const std::string_view word = next_word(r.line, r.at);
  if (word.empty() || word[0] == '#') return "key " + quoted_hotkey(r.entry.key) + " has no action";
  // Who may run the key: its text runs to the end of the line, as raw
  // text does.
  if (word == "only") {
    r.only = true;
    r.entry.action = Action::raw;
    return {};
  }
  const auto found =
      std::find_if(kWords.begin(), kWords.end(), [&](const auto& w) { return w.second == word; });
  if (found == kWords.end())
    return in_quotes(word) + " is not an action; the actions are " + action_list() +
           " (and only BOARD ACCESS)";
  r.entry.action = found->first;
  return {};
}

// Raw text runs to the end of the line: a # in it is the board's.
Problem read_raw(KeyLineReader& r) {
  r.entry.board = std::string(next_word(r.line, r.at));
  std::string_view text = r.line.substr(r.at);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (r.only && (r.entry.board.empty() || text.empty()))
    return "only takes a package and its access for the key: only wwiv user.sysop == true";
  if (r.entry.board.empty() || text.empty())
    return "raw takes a package and the text to use there: raw wwiv ListFiles";
  r.entry.argument = std::string(text);
  return {};
}

// What follows the action, up to a comment.
std::string_view plain_argument(const KeyLineReader& r) {
  std::string_view rest = r.line.substr(r.at);
  for (size_t k = 0; k < rest.size(); ++k)
    if (rest[k] == '#' && (k == 0 || blank(rest[k - 1]))) {
      rest = rest.substr(0, k);
      break;
    }
  while (!rest.empty() && blank(rest.back())) rest.remove_suffix(1);
  return rest;
}

Problem read_argument(KeyLineReader& r) {
  if (r.entry.action == Action::raw) return read_raw(r);
  const std::string_view rest = plain_argument(r);
  if (r.entry.action == Action::menu) {
    if (rest.empty()) return "menu takes the name of a datafile without .DAT: menu FILES";
    if (!menu_name(rest))
      return in_quotes(rest) + " is not a menu name: letters, digits, _ and - only";
    r.entry.argument = std::string(rest);
  } else if (r.entry.action == Action::door) {
    // A board names a door by a word of its own: an internal code, a
    // chain's key, a menu entry.
    if (rest.empty()) return "door takes the code the board names the door by: door LORD";
    if (!menu_name(rest))
      return in_quotes(rest) + " is not a door code: letters, digits, _ and - only";
    r.entry.argument = std::string(rest);
  } else if (!rest.empty()) {
    return std::string(action_word(r.entry.action)) + " takes no argument, and " + in_quotes(rest) +
           " follows it";
  }
  return {};
}

// A raw line's board names a --board one in any case, as --board does.
bool same_board(std::string_view raw, std::string_view board) {
  return ascii_equal_ignoring_case(raw, board);
}
bool known_board(std::span<const std::string_view> boards, std::string_view raw) {
  return std::any_of(boards.begin(), boards.end(),
                     [&](std::string_view p) { return same_board(raw, p); });
}

// Who may run a key on the board: its "only" line for the board, else one
// for another board; none for every caller.
const KeyLine* access_for(const KeyFile& keys, char key, std::string_view board) {
  const KeyLine* other = nullptr;
  for (const KeyLine& line : keys.access) {
    if (board_key(line.key) != board_key(key)) continue;
    if (same_board(line.board, board)) return &line;
    if (!other) other = &line;
  }
  return other;
}

// The parts of a line, in the order they stand.
using LineStep = Problem (*)(KeyLineReader&);
constexpr LineStep kLineSteps[] = {read_key, read_action, read_argument};

// One line, as code page 437 bytes: an entry, a problem, or nothing.
void read_line(KeyFile& file, int number, std::string_view line) {
  KeyLineReader r;
  r.line = line;
  r.entry.line = number;
  if (nothing_to_read(r)) return;
  for (const LineStep step : kLineSteps)
    if (Problem problem = step(r)) {
      file.problems.emplace_back(number, std::move(*problem));
      return;
    }
  (r.only ? file.access : file.lines).push_back(std::move(r.entry));
}

// The next line of `bytes`, which moves past it, without its line end.
std::string_view next_line(std::string_view& bytes) {
  const size_t end = bytes.find('\n');
  std::string_view line = bytes.substr(0, end);
  bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A letter of a label, one case standing for both: ASCII's lower case, and
// the lower byte of a code page 437 letter's two.
bool word_byte(char c) {
  const auto byte = static_cast<uint8_t>(c);
  if (byte < 0x80) return (c >= '0' && c <= '9') || ascii_lower(c) != ascii_upper(c);
  const std::string_view base = ascii_letters(byte);
  return !base.empty() && std::all_of(base.begin(), base.end(),
                                      [](char b) { return ascii_lower(b) != ascii_upper(b); });
}
char folded(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte < 0x80 ? ascii_lower(c) : static_cast<char>(std::min(byte, cp437_other_case(byte)));
}

// The words that name the way back, folded; ü is code page 437's 0x81.
constexpr std::string_view kBackWords[] = {
    "back", "quit", "return", "main", "exit", "zur\201ck", "zurueck", "hauptmen\201", "hauptmenue"};

// The findings of the "only" lines: a board glymora does not know, a
// second access for one board, an access for a key without an action.
void access_findings(const KeyFile& keys, std::span<const std::string_view> boards,
                     std::vector<std::pair<int, std::string>>& findings) {
  for (size_t k = 0; k < keys.access.size(); ++k) {
    const KeyLine& line = keys.access[k];
    if (!known_board(boards, line.board)) {
      std::string names;
      for (std::string_view p : boards) names += (names.empty() ? "" : ", ") + std::string(p);
      findings.emplace_back(line.line, "only is for " + in_quotes(line.board) +
                                           ", which is no --board package; they are " + names);
      continue;
    }
    const auto before = std::find_if(
        keys.access.begin(), keys.access.begin() + static_cast<std::ptrdiff_t>(k),
        [&](const KeyLine& b) {
          return board_key(b.key) == board_key(line.key) && same_board(b.board, line.board);
        });
    if (before != keys.access.begin() + static_cast<std::ptrdiff_t>(k))
      findings.emplace_back(line.line,
                            "key " + quoted_hotkey(line.key) + " has its access on line " +
                                std::to_string(before->line) + " already; this line is not used");
    else if (std::none_of(keys.lines.begin(), keys.lines.end(), [&](const KeyLine& l) {
               return board_key(l.key) == board_key(line.key);
             }))
      findings.emplace_back(line.line,
                            "key " + quoted_hotkey(line.key) + " has an access but no action");
  }
}

}  // namespace

bool says_back(std::string_view label) {
  for (size_t at = 0; at < label.size();) {
    if (!word_byte(label[at])) {
      ++at;
      continue;
    }
    std::string word;
    while (at < label.size() && word_byte(label[at])) word += folded(label[at++]);
    if (std::find(std::begin(kBackWords), std::end(kBackWords), word) != std::end(kBackWords))
      return true;
  }
  return false;
}

KeyFile keys_from_labels(const std::vector<Item>& items) {
  KeyFile keys;
  for (const Item& item : items) {
    if (!visible_hotkey(item.hotkey) || !says_back(item.label)) continue;
    const char key = board_key(item.hotkey);
    if (std::none_of(keys.lines.begin(), keys.lines.end(),
                     [&](const KeyLine& line) { return line.key == key; }))
      keys.lines.push_back(
          {.line = 0, .key = key, .action = Action::back, .argument = {}, .board = {}});
  }
  return keys;
}

bool leads_out(const std::vector<KeyBinding>& bindings, std::string_view name) {
  return std::any_of(bindings.begin(), bindings.end(), [&](const KeyBinding& b) {
    if (!b.line) return false;
    switch (b.line->action) {
      case Action::back:
      case Action::goodbye:
      case Action::raw:
        return true;
      case Action::menu:
        return !ascii_equal_ignoring_case(b.line->argument, name);
      default:
        return false;
    }
  });
}

std::string_view action_word(Action action) {
  for (const auto& [a, word] : kWords)
    if (a == action) return word;
  return {};
}

char board_key(char key) { return ascii_upper(key); }

KeyFile read_keys(std::string_view bytes) {
  KeyFile file;
  // Editors on Windows may start a UTF-8 file with its byte order mark.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  for (int number = 1; !bytes.empty(); ++number) {
    const std::string_view line = next_line(bytes);
    const std::string converted = cp437_line(line);
    read_line(file, number, converted.empty() ? line : converted);
  }
  return file;
}

std::vector<KeyBinding> bind_keys(const std::vector<Item>& items, const KeyFile& keys,
                                  std::string_view board) {
  std::vector<KeyBinding> bindings;
  for (const Item& item : items) {
    if (!visible_hotkey(item.hotkey)) continue;
    const char key = board_key(item.hotkey);
    if (std::any_of(bindings.begin(), bindings.end(),
                    [&](const KeyBinding& b) { return board_key(b.item->hotkey) == key; }))
      continue;
    KeyBinding binding{&item, nullptr, access_for(keys, key, board)};
    for (const KeyLine& line : keys.lines) {
      if (board_key(line.key) != key) continue;
      if (line.action == Action::raw) {
        if (same_board(line.board, board)) {
          binding.line = &line;
          break;
        }
      } else if (!binding.line) {
        binding.line = &line;
      }
    }
    bindings.push_back(binding);
  }
  return bindings;
}

std::vector<KeyBinding> hidden_keys(const std::vector<Item>& items, const KeyFile& keys,
                                    std::string_view board) {
  std::vector<KeyBinding> hidden;
  auto taken = [&](char key) {
    return std::any_of(items.begin(), items.end(),
                       [&](const Item& item) {
                         return visible_hotkey(item.hotkey) && board_key(item.hotkey) == key;
                       }) ||
           std::any_of(hidden.begin(), hidden.end(),
                       [&](const KeyBinding& b) { return board_key(b.line->key) == key; });
  };
  for (const KeyLine& line : keys.lines) {
    const char key = board_key(line.key);
    if (taken(key)) continue;
    const KeyLine* chosen = nullptr;
    for (const KeyLine& other : keys.lines) {
      if (board_key(other.key) != key) continue;
      if (other.action == Action::raw) {
        if (same_board(other.board, board)) {
          chosen = &other;
          break;
        }
      } else if (!chosen) {
        chosen = &other;
      }
    }
    if (chosen) hidden.push_back({nullptr, chosen, access_for(keys, key, board)});
  }
  return hidden;
}

std::string diagnose_keys(const Menu& menu, const KeyFile& keys, const std::string& keys_name,
                          std::span<const std::string_view> boards) {
  std::vector<std::pair<int, std::string>> findings = keys.problems;
  const std::vector<Item> all = items(menu);
  for (size_t k = 0; k < keys.lines.size(); ++k) {
    const KeyLine& line = keys.lines[k];
    if (line.action == Action::raw && !known_board(boards, line.board)) {
      std::string names;
      for (std::string_view p : boards) names += (names.empty() ? "" : ", ") + std::string(p);
      findings.emplace_back(line.line, "raw is for " + in_quotes(line.board) +
                                           ", which is no --board package; they are " + names);
      continue;
    }
    // The same key twice for every board, or twice for one.
    for (size_t j = 0; j < k; ++j) {
      const KeyLine& before = keys.lines[j];
      if (board_key(before.key) != board_key(line.key) ||
          (before.action == Action::raw) != (line.action == Action::raw) ||
          !same_board(before.board, line.board))
        continue;
      findings.emplace_back(line.line, "key " + quoted_hotkey(line.key) + " is bound on line " +
                                           std::to_string(before.line) +
                                           " already; this line is not used");
      break;
    }
  }
  access_findings(keys, boards, findings);
  // Two choices whose hotkeys differ only in case are one key on the board.
  for (size_t k = 0; k < all.size(); ++k)
    for (size_t j = 0; j < k; ++j)
      if (visible_hotkey(all[k].hotkey) && all[k].hotkey != all[j].hotkey &&
          board_key(all[k].hotkey) == board_key(all[j].hotkey)) {
        findings.emplace_back(0, "hotkeys " + quoted_hotkey(all[j].hotkey) + " and " +
                                     quoted_hotkey(all[k].hotkey) +
                                     " are one key on the board, which reads keys upper-cased; " +
                                     in_quotes(shown(all[k].label)) + " gets none");
        break;
      }
  const std::vector<KeyBinding> bound = bind_keys(all, keys, "");
  for (const KeyBinding& b : bound) {
    const bool any = std::any_of(keys.lines.begin(), keys.lines.end(), [&](const KeyLine& l) {
      return board_key(l.key) == board_key(b.item->hotkey) &&
             (l.action != Action::raw || known_board(boards, l.board));
    });
    if (!any) {
      const int row = b.item->key_row;
      findings.emplace_back(0, "hotkey " + quoted_hotkey(b.item->hotkey) + " (datafile line " +
                                   std::to_string(menu.source_line[static_cast<size_t>(row)]) +
                                   ", " + in_quotes(shown(b.item->label)) +
                                   ") has no line; the board gets a placeholder for it");
    }
  }
  // By line; the keys that have none after them.
  std::stable_sort(findings.begin(), findings.end(), [](const auto& a, const auto& b) {
    return (a.first == 0 ? INT_MAX : a.first) < (b.first == 0 ? INT_MAX : b.first);
  });
  std::string out;
  for (const auto& [line, text] : findings) {
    std::string where = escaped_name(keys_name);
    if (line > 0) where.append(":").append(std::to_string(line));
    out += message(where + ": warning: " + text);
  }
  return out;
}

}  // namespace glymora
