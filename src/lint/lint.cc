#include "lint/lint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "ascii/ascii.h"
#include "cells/cells.h"
#include "charset/cp437.h"
#include "message/message.h"
#include "narrow/narrow.h"
#include "rip/rip.h"
#include "ripscrip/ripscrip.h"
#include "screen/places.h"
#include "screen/screen.h"

namespace glymora {

namespace {

// Findings by datafile line, each one line of text built from its parts
// into one buffer: "FILE:LINE: warning: " and the parts.
struct Findings {
  struct Finding {
    int line;
    size_t begin, end;
  };
  std::string name;  // the datafile's name as a message shows it
  std::string text;
  std::vector<Finding> by_line;
  void add(int line, std::initializer_list<std::string_view> parts) {
    const size_t begin = text.size();
    text += name;
    text += ':';
    text += std::to_string(line);
    text += ": warning: ";
    for (std::string_view part : parts) text += part;
    by_line.push_back({line, begin, text.size()});
  }
  // The messages in the order of the datafile's lines.
  std::string messages() {
    if (!std::is_sorted(by_line.begin(), by_line.end(),
                        [](const Finding& a, const Finding& b) { return a.line < b.line; }))
      std::stable_sort(by_line.begin(), by_line.end(),
                       [](const Finding& a, const Finding& b) { return a.line < b.line; });
    std::string out;
    out.reserve(text.size() + by_line.size() * 16);
    const std::string_view all = text;
    for (const Finding& f : by_line) append_message(out, all.substr(f.begin, f.end - f.begin));
    return out;
  }
};

// The other case of a letter, or the character itself.
char other_case(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x80) return static_cast<char>(cp437_other_case(byte));
  return ascii_lower(c) != c ? ascii_lower(c) : ascii_upper(c);
}

// A menu's text as the operator's terminal shows it: a code page 437 row's
// letters in UTF-8, like the messages around them.
std::string shown(std::string_view text) { return cp437_to_utf8(text); }
std::string shown(char c) { return cp437_to_utf8(std::string_view(&c, 1)); }

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0.
size_t utf8_sequence(std::string_view bytes) {
  const size_t length = next_utf8(bytes).length;
  return static_cast<unsigned char>(bytes[0]) < 0x80 ? 0 : length;
}

// What a line lost, as the operator can read it: runs of valid UTF-8 as
// their characters, every other byte in hex; each only once, with how often
// it came, and the first few of them; `total` counts what was not kept.
std::string describe_dropped(std::string_view bytes, size_t total) {
  constexpr size_t kShown = 8;
  std::vector<std::pair<std::string, int>> items;
  size_t more = 0;
  auto add = [&](std::string item, int times) {
    for (auto& [seen, count] : items)
      if (seen == item) return void(count += times);
    if (items.size() < kShown)
      items.emplace_back(std::move(item), times);
    else
      ++more;
  };
  for (size_t at = 0; at < bytes.size();) {
    size_t run = at;
    while (run < bytes.size()) {
      const size_t length = utf8_sequence(bytes.substr(run));
      if (length == 0) break;
      run += length;
    }
    if (run > at) {
      std::string item = "\"";
      item.append(bytes.substr(at, run - at));
      item += "\" (UTF-8)";
      add(std::move(item), 1);
      at = run;
    } else {
      // A run of the same byte at once: a file of NULs is read quickly.
      size_t same = 1;
      while (at + same < bytes.size() && bytes[at + same] == bytes[at]) ++same;
      add("0x" + hex_digits(static_cast<unsigned char>(bytes[at])), static_cast<int>(same));
      at += same;
    }
  }
  std::string text;
  for (const auto& [item, count] : items) {
    if (!text.empty()) text += ", ";
    text += item;
    if (count > 1) text += " x" + std::to_string(count);
  }
  if (more > 0) text += " and " + std::to_string(more) + " more";
  if (total > bytes.size()) text += ", " + std::to_string(total) + " bytes in all";
  return text;
}

// A code that boards read inside display files, and who reads it.
struct BoardCode {
  std::string code;
  const char* kind;
  const char* readers;  // who reads it, with the verb
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool is_macro_char(char c) {
  return is_capital(c) || (c >= 'a' && c <= 'z') || is_digit(c) || c == '_' || c == ':';
}

// The first code of each kind in a text.
std::vector<BoardCode> board_codes(std::string_view text) {
  static constexpr const char* kPipeReaders =
      "Mystic, Renegade, WWIV, ENiGMA\u00BD and Talisman read";
  // A stock Synchronet reads | and two digits too: its settings turn the
  // Renegade kind on (ctrl/main.ini:10, src/sbbs3/sbbsdefs.h:147,169 in
  // SynchronetBBS/sbbs), for every display file (prntfile.cpp:120-124).
  static constexpr const char* kPipeDigitReaders =
      "Mystic, Renegade, WWIV, ENiGMA\u00BD, Talisman and Synchronet as installed read";
  static constexpr const char* kAtReaders = "PCBoard-style boards and Synchronet read";
  std::vector<BoardCode> found;
  // Every code begins with one of these.
  if (text.find('|') == std::string_view::npos && text.find('@') == std::string_view::npos &&
      text.find('%') == std::string_view::npos)
    return found;
  auto add = [&](std::string code, const char* kind, const char* readers) {
    for (const BoardCode& f : found)
      if (f.kind == kind) return;
    found.push_back({std::move(code), kind, readers});
  };
  for (size_t k = 0; k < text.size(); ++k) {
    const std::string_view rest = text.substr(k);
    if (rest.size() >= 3 && rest[0] == '|' && is_digit(rest[1]) && is_digit(rest[2]))
      add(std::string(rest.substr(0, 3)), "a pipe code", kPipeDigitReaders);
    else if (rest.size() >= 2 && rest[0] == '|' &&
             std::string_view("@#[{").find(rest[1]) != std::string_view::npos)
      add(std::string(rest.substr(0, 2)), "a pipe code", kPipeReaders);
    else if (rest.size() >= 4 && rest[0] == '@' && (rest[1] == 'X' || rest[1] == 'x') &&
             is_hex(rest[2]) && is_hex(rest[3]))
      add(std::string(rest.substr(0, 4)), "a colour code", kAtReaders);
    else if (rest.size() >= 3 && rest[0] == '%' && is_capital(rest[1]) && is_capital(rest[2]))
      add(std::string(rest.substr(0, 3)), "an MCI code", "ENiGMA\u00BD reads");
    else if (rest[0] == '@') {
      size_t end = 1;
      while (end < rest.size() && is_macro_char(rest[end])) ++end;
      if (end > 1 && end < rest.size() && rest[end] == '@')
        add(std::string(rest.substr(0, end + 1)), "a macro", kAtReaders);
    }
  }
  return found;
}

// Whether a line looks like a key line: the (X) form, or at least as short.
bool key_form(std::string_view line) {
  return line.size() == 3 && line[0] == '(' && line[2] == ')';
}
bool key_like(std::string_view line) {
  return key_form(line) || (line.size() >= 2 && line.size() <= 3);
}
bool comment_like(std::string_view line) {
  return !line.empty() && (line[0] == ';' || line[0] == '#' || line.rfind("//", 0) == 0);
}

// The board's own command for a key, its letters in either case.
const BuiltinKey* builtin_key(const Board& board, char key) {
  const char upper = ascii_upper(key);
  for (const BuiltinKey* b = board.builtins; b->key != '\0'; ++b)
    if (b->key == upper) return b;
  return nullptr;
}

// Whether a label holds one of the words ("download|file"), in any case.
bool says(std::string_view label, std::string_view words) {
  const std::string lower = ascii_lower(label);
  for (size_t start = 0; start <= words.size();) {
    const size_t end = std::min(words.find('|', start), words.size());
    if (lower.find(words.substr(start, end - start)) != std::string::npos) return true;
    start = end + 1;
  }
  return false;
}

// What the rules share: the menu as read, the layout and board it is
// checked for, and the findings so far.
struct Lint {
  const Menu& menu;
  const Layout& chosen;
  const Board* board;
  Findings findings;
  // Carried from item to item: the choices the ANS and TXT menus leave out
  // of their right column (by number, from 1), the first key row that sends
  // each hotkey, and whether shifted lines were reported already.
  std::vector<bool> left_out;
  std::array<int, 256> first_with_key{};
  bool shift_told = false;

  // The datafile line a row came from; a row past the end of the file (a
  // group cut short) is named by the file's last line.
  int line_of(int row) const {
    return row >= 0 && row < kTableRows && menu.source_line[static_cast<size_t>(row)] > 0
               ? menu.source_line[static_cast<size_t>(row)]
               : std::max(1,
                          menu.source_line[static_cast<size_t>(std::max(0, menu.line_count - 1))]);
  }
  // The first code of each kind a board reads in a row's text.
  void check_codes(int row, std::string_view text, const char* what) {
    for (const BoardCode& code : board_codes(text))
      findings.add(line_of(row), {what, " holds \"", code.code, "\", ", code.kind, " that ",
                                  code.readers, " inside display files"});
  }
};

// Nothing at all (0 bytes, or a Ctrl-Z first): a blank menu, said once.
void empty_datafile(Lint& lint) {
  if (lint.menu.line_count == 0)
    lint.findings.add(1, {"the datafile is empty: no title, no choices"});
}

// A split line first: it explains what the other findings on it say.
void long_lines(Lint& lint) {
  for (auto [line, length] : lint.menu.long_lines)
    lint.findings.add(
        line,
        {"line is ", std::to_string(length),
         " characters long; it is read as several rows of at most 98, moving every later line"});
}

// Judged as written, before the number wraps to 16 bits.
void colour_line(Lint& lint) {
  const std::string_view row = lint.menu.row(0);
  const ColourLine colour = read_colour_line(row);
  if (colour.clean && colour.written >= 0 && colour.written <= 15) return;
  const int16_t used = rip_colour(colour.value);
  lint.findings.add(
      lint.line_of(0),
      {"colour line \"", shown(row), "\" is not a number from 0 to 15 (RIP colours); ",
       std::to_string(used), used == colour.value ? " is used" : " is used in the RIP file"});
}

void title_length(Lint& lint) {
  const size_t len = lint.menu.title.size();
  if (len > kTitleField)
    lint.findings.add(lint.line_of(1), {"title is ", std::to_string(len),
                                        " characters long; the ANS screen shows its first ",
                                        std::to_string(kTitleField)});
  if (lint.chosen.narrow && len > static_cast<size_t>(kNarrowTitleField))
    lint.findings.add(lint.line_of(1), {"title is ", std::to_string(len),
                                        " characters long; the 40-column screens show its first ",
                                        std::to_string(kNarrowTitleField)});
}

void title_rip_width(Lint& lint) {
  const RipLayout layout = rip_layout(lint.menu, lint.chosen);
  const size_t title_units = lint.menu.title.size() * kUnitsPerCharacter;
  if (layout.fit == RipFit::fits && title_units > static_cast<size_t>(layout.width))
    lint.findings.add(lint.line_of(1),
                      {"title is wider than the RIP window (", std::to_string(title_units),
                       " units at ", std::to_string(kUnitsPerCharacter),
                       " a character, the window ", std::to_string(layout.width), ")"});
}

void title_fields(Lint& lint) {
  if (lint.menu.title.find("<>") != std::string::npos)
    lint.findings.add(lint.line_of(1),
                      {"title holds \"<>\", which splits the RIP title button's fields"});
}

// The first character the triplex face lacks, once.
void title_triplex(Lint& lint) {
  const std::string& title = lint.menu.title;
  const auto missing = std::find_if(title.begin(), title.end(),
                                    [](char c) { return !triplex_draws(static_cast<uint8_t>(c)); });
  if (missing == title.end()) return;
  const auto c = static_cast<uint8_t>(*missing);
  const bool space = c == kNoBreakSpace;
  lint.findings.add(
      lint.line_of(1),
      {"title holds ", space ? "a no-break space (0xFF)" : "0x", space ? "" : hex_digits(c),
       ", which the RIP title's triplex font cannot draw; the RIP file writes ",
       space ? "a plain space" : "nothing", " in its place"});
}

void not_utf8(Lint& lint) {
  const Menu& menu = lint.menu;
  if (menu.not_utf8_line > 0)
    lint.findings.add(menu.not_utf8_line,
                      {"byte 0x", hex_digits(menu.not_utf8_byte), " is not UTF-8, though line ",
                       std::to_string(menu.utf8_line),
                       " holds UTF-8: the whole datafile is read as code page 437 bytes"});
}

void title_codes(Lint& lint) { lint.check_codes(1, lint.menu.row(1), "title"); }

void dropped(Lint& lint) {
  const std::string_view kept = lint.menu.charset == Charset::ascii
                                    ? ": only printable ASCII is kept"
                                    : ": only the printable characters of code page 437 are kept";
  for (const Menu::Dropped& d : lint.menu.dropped)
    lint.findings.add(d.line, {"dropped ", describe_dropped(d.first, d.total), kept});
}

// Lines moved by one or two: every later finding is a symptom of it, so
// it is said once.
void shifted_lines(Lint& lint, const Item& item) {
  if (lint.shift_told || key_like(item.key_line)) return;
  const int later = key_form(item.label) ? 1 : key_form(item.description) ? 2 : 0;
  if (later == 0) return;
  lint.shift_told = true;
  std::string cause = "a line is missing before here";
  if (later == 1) {
    cause = item.key_line.empty() ? "a blank line moves every later line"
                                  : "an extra line moves every later line";
    for (int r = 0; r <= item.key_row; ++r)
      if (comment_like(lint.menu.row(r))) {
        cause = "line " + std::to_string(lint.line_of(r)) +
                " looks like a comment, and a datafile has none: it moves every later line";
        break;
      }
  }
  lint.findings.add(
      lint.line_of(item.key_row),
      {"the lines from here on look shifted: a key line such as \"(F)\" "
       "belongs here, and line ",
       std::to_string(lint.line_of(item.key_row + later)), " looks like one; ", cause});
}

void duplicate_hotkey(Lint& lint, const Item& item) {
  const char key = item.hotkey;
  if (key == '\0') return;
  const int i = item.key_row;
  int& first = lint.first_with_key[static_cast<unsigned char>(key)];
  if (first == 0) {
    first = i;
    return;
  }
  // A long line read as several rows can hold both choices.
  if (lint.line_of(first) == lint.line_of(i))
    lint.findings.add(lint.line_of(i),
                      {"hotkey '", shown(key), "' of row ", std::to_string(i + 1),
                       " is also the hotkey of row ", std::to_string(first + 1),
                       ", both of this line read as several rows; the board cannot "
                       "tell the two choices apart"});
  else
    lint.findings.add(lint.line_of(i), {"hotkey '", shown(key), "' is also the hotkey of line ",
                                        std::to_string(lint.line_of(first)),
                                        "; the board cannot tell the two choices apart"});
}

// A board whose prompt cannot be given such a key.
bool board_reads_only_ascii(const Lint& lint) { return lint.board && lint.board->ascii_keys; }

void hotkey_beyond_ascii(Lint& lint, const Item& item) {
  const auto byte = static_cast<unsigned char>(item.hotkey);
  if (byte >= 0x80 && board_reads_only_ascii(lint))
    lint.findings.add(lint.line_of(item.key_row),
                      {"with --board ", lint.board->name, ", hotkey '", shown(item.hotkey),
                       "' is beyond ASCII, which ", lint.board->prompt,
                       " does not read: the choice cannot be picked with it"});
  else if (byte >= 0x80)
    lint.findings.add(lint.line_of(item.key_row),
                      {"hotkey '", shown(item.hotkey),
                       "' is beyond ASCII: the RIP button sends the code page "
                       "437 byte 0x",
                       hex_digits(byte), " and the TXT menu shows '",
                       ascii_letters(byte).substr(0, 1), "'; the board must expect that byte"});
}

void hotkey_sends_nothing(Lint& lint, const Item& item) {
  const char key = item.hotkey;
  if (key == '^' || key == '`')
    lint.findings.add(lint.line_of(item.key_row),
                      {"hotkey '", std::string_view(&key, 1),
                       "' makes a RIP button that sends nothing in RIP clients"});
}

void no_hotkey(Lint& lint, const Item& item) {
  if (item.key_line.size() < 2)
    lint.findings.add(
        lint.line_of(item.key_row),
        {"key line \"", item.key_line, "\" has no second character: the item has no hotkey"});
}

void left_out_of_right_column(Lint& lint, const Item& item) {
  if (lint.left_out[static_cast<size_t>(item.number)] && !visible_hotkey(item.hotkey))
    lint.findings.add(lint.line_of(item.key_row),
                      {"this item falls in the right column with no visible hotkey; the "
                       "ANS and TXT menus leave it out"});
}

void incomplete_group(Lint& lint, const Item& item) {
  if (item.rows < kGroupRows)
    lint.findings.add(lint.line_of(item.key_row),
                      {"the last item group is incomplete: it has no ",
                       item.rows == 1 ? "label or description" : "description", " line"});
}

void label_hotkey(Lint& lint, const Item& item) {
  const char key = item.hotkey;
  const std::string_view label = item.label;
  if (key == '\0' || label.find(key) != std::string_view::npos) return;
  const char other = other_case(key);
  if (other != key && label.find(other) != std::string_view::npos)
    lint.findings.add(lint.line_of(item.label_row()),
                      {"label \"", shown(label), "\" holds its hotkey '", shown(key), "' only as '",
                       shown(other), "'; a RIP client highlights the exact character"});
  else
    lint.findings.add(lint.line_of(item.label_row()),
                      {"label \"", shown(label), "\" does not contain its hotkey '", shown(key),
                       "'; the RIP button cannot highlight it"});
}

// A hotkey that the board takes for a command of its own at the prompt.
void board_command(Lint& lint, const Item& item) {
  const Board* board = lint.board;
  if (!board || !board->builtins) return;
  const BuiltinKey* builtin = builtin_key(*board, item.hotkey);
  if (!builtin) return;
  const std::string start = std::string("with --board ") + board->name + ", hotkey '" +
                            shown(item.hotkey) + "' is " + builtin->command + " at " +
                            board->prompt;
  if (*builtin->words == '\0')
    lint.findings.add(lint.line_of(item.key_row), {start, ": the choice cannot be picked with it"});
  else if (!says(item.label, builtin->words))
    lint.findings.add(lint.line_of(item.label_row()),
                      {start, ", and the label \"", shown(item.label), "\" does not say so"});
}

void label_codes(Lint& lint, const Item& item) {
  lint.check_codes(item.label_row(), item.label, "label");
}

void description_codes(Lint& lint, const Item& item) {
  lint.check_codes(item.description_row(), item.description, "description");
}

// Cut to the room the longest label leaves, unless the labels do not fit
// at all and the menu is refused.
void narrow_description(Lint& lint, const Item& item) {
  const Menu& menu = lint.menu;
  if (!lint.chosen.narrow || !narrow_fits(menu)) return;
  const size_t room = narrow_desc_room(menu);
  if (item.description.size() > room)
    lint.findings.add(lint.line_of(item.description_row()),
                      {"description is ", std::to_string(item.description.size()),
                       " characters long; the 40-column screens show its first ",
                       std::to_string(room), ": \"", item.description.substr(0, room), "\""});
}

void label_fields(Lint& lint, const Item& item) {
  if (item.label.find("<>") != std::string_view::npos)
    lint.findings.add(lint.line_of(item.label_row()),
                      {"label holds \"<>\", which splits the RIP button's fields"});
}

// The checks of one choice, in the order their findings on a line appear.
struct ItemRule {
  const char* name;
  bool reads_label = false;  // skipped for a group cut short after its key line
  void (*check)(Lint&, const Item&);
};
constexpr ItemRule kItemRules[] = {
    {.name = "shifted lines", .check = shifted_lines},
    {.name = "duplicate hotkey", .check = duplicate_hotkey},
    {.name = "hotkey beyond ASCII", .check = hotkey_beyond_ascii},
    {.name = "hotkey that sends nothing", .check = hotkey_sends_nothing},
    {.name = "no hotkey", .check = no_hotkey},
    {.name = "left out of the right column", .check = left_out_of_right_column},
    {.name = "incomplete group", .check = incomplete_group},
    {.name = "label lacks its hotkey", .reads_label = true, .check = label_hotkey},
    {.name = "board's own command", .reads_label = true, .check = board_command},
    {.name = "label codes", .reads_label = true, .check = label_codes},
    {.name = "description codes", .reads_label = true, .check = description_codes},
    {.name = "narrow description", .reads_label = true, .check = narrow_description},
    {.name = "label fields", .reads_label = true, .check = label_fields},
};

void each_item(Lint& lint) {
  const std::vector<Item> all = items(lint.menu);
  // The choices no row shows: a right one whose hotkey cannot be seen,
  // while choices stand two to a row (one to a row shows every choice).
  lint.left_out.assign(all.size() + 1, true);
  for (const ItemRow& row : item_rows(all, lint.menu, lint.chosen)) {
    lint.left_out[static_cast<size_t>(row.left.number)] = false;
    if (row.right) lint.left_out[static_cast<size_t>(row.right->number)] = false;
  }
  for (const Item& item : all)
    for (const ItemRule& rule : kItemRules)
      if (!rule.reads_label || item.rows > 1) rule.check(lint, item);
}

void ignored_lines(Lint& lint) {
  if (lint.menu.ignored_from > 0)
    lint.findings.add(lint.menu.ignored_from,
                      {"lines from here on are ignored: at most ",
                       std::to_string(lint.menu.rows_read), " rows are read"});
}

// The checks of the whole menu, in the order their findings on a line
// appear; `rows` is how many of the menu's rows a check reads (the colour
// line, then the title), and it is skipped for a menu with fewer.
struct MenuRule {
  const char* name;
  int rows = 0;
  void (*check)(Lint&);
};
constexpr MenuRule kMenuRules[] = {
    {.name = "empty datafile", .check = empty_datafile},
    {.name = "long lines", .check = long_lines},
    {.name = "colour line", .rows = 1, .check = colour_line},
    {.name = "title length", .rows = 2, .check = title_length},
    {.name = "title's RIP width", .rows = 2, .check = title_rip_width},
    {.name = "title fields", .rows = 2, .check = title_fields},
    {.name = "title's triplex face", .rows = 2, .check = title_triplex},
    {.name = "not UTF-8", .check = not_utf8},
    {.name = "title codes", .rows = 2, .check = title_codes},
    {.name = "dropped bytes", .check = dropped},
    {.name = "items", .check = each_item},
    {.name = "ignored lines", .check = ignored_lines},
};

}  // namespace

std::string diagnose(const Menu& menu, const std::string& datafile, const Layout& chosen,
                     const Board* board) {
  Lint lint{menu, chosen, board, {escaped_name(datafile), {}, {}}, {}, {}, false};
  for (const MenuRule& rule : kMenuRules)
    if (menu.line_count >= rule.rows) rule.check(lint);
  return lint.findings.messages();
}

std::string refusal_reason(const Menu& menu, const std::string& datafile, const Layout& chosen) {
  const RipLayout layout = rip_layout(menu, chosen);
  const bool large = chosen.kind == LayoutKind::large;
  const RipFit large_fit = large ? layout.fit : rip_layout(menu, kLargeLayout).fit;
  const std::string start = escaped_name(datafile) + ": ";
  const int sum = menu.label_width + menu.desc_width;
  const std::string in_large = std::to_string(kLargeLayout.max_buttons) + " with --layout=large";
  // The large layout holds fewer when its choices cannot stand two to a row.
  const std::string single_large =
      sum > kLargeLayout.two_column_width
          ? " (" + std::to_string(kLargeLayout.max_single_rows) +
                " when the longest label and description add up to more than " +
                std::to_string(kLargeLayout.two_column_width) +
                ", as here: " + std::to_string(sum) + ")"
          : "";
  if (layout.fit == RipFit::too_many_buttons) {
    const std::string count = std::to_string(layout.buttons) + " choices; the RIP screen holds ";
    if (large) return message(start + count + in_large + single_large);
    return message(start + count + std::to_string(kMaxButtons) + " in the classic layout, " +
                   in_large + single_large);
  }
  if (layout.fit != RipFit::too_wide) return {};
  // The datafile lines of the longest label and the longest description,
  // over the same groups the widths were measured on.
  int label_row = 0, desc_row = 0;
  for (const Item& item : items(menu)) {
    if (label_row == 0 && static_cast<int>(item.label.size()) == menu.label_width)
      label_row = item.label_row();
    if (desc_row == 0 && static_cast<int>(item.description.size()) == menu.desc_width)
      desc_row = item.description_row();
  }
  auto line = [&](int row) {
    return std::to_string(row < kTableRows ? menu.source_line[static_cast<size_t>(row)] : 0);
  };
  const std::string sums = start + "longest label " + std::to_string(menu.label_width) + " (line " +
                           line(label_row) + ") + longest description " +
                           std::to_string(menu.desc_width) + " (line " + line(desc_row) +
                           ") = " + std::to_string(sum) + " characters; ";
  if (large)
    return message(sums + "--layout=large fits " + std::to_string(chosen.one_column_width) +
                   " one to a row (at most " + std::to_string(chosen.max_single_rows) +
                   " choices), " + std::to_string(chosen.two_column_width) +
                   " two to a row: shorten by " + std::to_string(sum - chosen.one_column_width));
  const int limit = two_columns(layout) ? kTwoColumnWidth : kOneColumnWidth;
  return message(
      sums + std::to_string(kOneColumnWidth) + " fit in one column (at most " +
      std::to_string(kOneColumnButtons) + " choices), " + std::to_string(kTwoColumnWidth) +
      " in two: shorten by " + std::to_string(sum - limit) +
      (large_fit == RipFit::fits ? ", or use --layout=large, which holds this menu" : ""));
}

std::string prompt_refusal(const Menu& menu, const std::string& datafile, const Layout& layout,
                           const Board& board, bool lightbar) {
  const int prompt = prompt_rows(board, lightbar);
  // The frame's bottom edge stands under its last row of items.
  auto bottom_edge = [&](size_t rows) {
    return rows == 0 ? kFirstItemScreenRow : item_screen_row(layout, rows - 1) + 1;
  };
  if (bottom_edge(item_rows(menu, layout).size()) + prompt <= kScreenRows) return {};
  size_t most = 0;
  while (bottom_edge(most + 1) + prompt <= kScreenRows) ++most;
  const bool paired = two_to_a_row(menu, layout);
  const std::string one_to_a_row = paired ? "" : " one to a row";
  return message(escaped_name(datafile) + ": " + std::to_string(items(menu).size()) + " choices" +
                 (paired ? "" : ", one to a row") + "; the " + std::string(layout.name) +
                 " layout holds " + std::to_string(paired ? 2 * most : most) + one_to_a_row +
                 " with --board " + board.name + ", whose prompt takes " + std::to_string(prompt) +
                 " rows under the menu");
}

std::string narrow_refusal(const Menu& menu, const std::string& datafile) {
  if (narrow_fits(menu)) return {};
  int label_row = 0;
  for (const Item& item : items(menu))
    if (label_row == 0 && static_cast<int>(item.label.size()) == menu.label_width)
      label_row = item.label_row();
  const int line = label_row < kTableRows ? menu.source_line[static_cast<size_t>(label_row)] : 0;
  return message(escaped_name(datafile) + ": longest label " + std::to_string(menu.label_width) +
                 " (line " + std::to_string(line) + ") does not fit the 40-column screens, " +
                 "which hold labels of up to " + std::to_string(kNarrowLabelWidth) +
                 " characters: shorten by " + std::to_string(menu.label_width - kNarrowLabelWidth));
}

}  // namespace glymora
