#include "import/import.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "charset/utf8.h"
#include "definitions/generators.h"
#include "import/carry.h"
#include "menu/layout.h"
#include "message/message.h"
#include "names/names.h"
#include "screen/places.h"

namespace glymora {

namespace {

constexpr Importer kImporters[] = {
    {.board = "wwiv", .read = read_wwiv, .suffix = ".mnu.json"},
    {.board = "mystic", .read = read_mystic, .suffix = ".mnu"},
    {.board = "enigma", .read = read_enigma, .suffix = ".hjson"},
    {.board = "talisman", .read = read_talisman, .suffix = ".toml"},
    {.board = "icyboard", .read = read_icyboard, .suffix = ".mnu"},
    {.board = "pcboard", .read = read_pcboard, .suffix = ".MNU"},
    {.board = "synchronet", .read = read_synchronet, .suffix = ".js"},
};

// The colour of the title bar and the hotkeys' underline where the board
// keeps none of its own: white, as the datafile the manual shows.
constexpr int kColour = 15;
// What the ANS screen's title field shows of a title.
constexpr size_t kTitleRoom = 35;
// The longest menu name NAME.KEYS takes.
constexpr size_t kNameRoom = 32;

// A menu's further page is reached by a key of its own: the first of these
// that none of the menu's keys is.
constexpr std::string_view kPageKeys = "0123456789&=%";

// One choice or hidden key of the menu, as the import carries it.
struct Choice {
  size_t line = 0;                 // where its item starts in the board's file
  char key = '\0';                 // as the board reads it, a code page 437 byte
  std::string label, description;  // UTF-8
  std::optional<KeyLine> does;     // none: not set up
  bool shown = true;
  std::string access;  // the board's, for an "only" line; empty for every caller
};

size_t characters(std::string_view utf8) {
  size_t n = 0;
  for (const char c : utf8) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

// The first `room` characters, cut after a word where one ends in them,
// blanks after them dropped.
std::string cut(std::string_view utf8, size_t room) {
  size_t at = 0, word_end = 0;
  for (size_t n = 0; at < utf8.size() && n < room; ++n) {
    if (utf8[at] == ' ') word_end = at;
    const size_t length = next_utf8(utf8.substr(at)).length;
    at += length == 0 ? 1 : length;
  }
  if (at < utf8.size() && utf8[at] != ' ' && word_end > 0) at = word_end;
  std::string out(utf8.substr(0, at));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A text as one line of the datafile: controls as blanks, blanks at its
// ends dropped.
std::string one_line(std::string_view text) {
  std::string out;
  for (const char c : text) out += static_cast<uint8_t>(c) < 0x20 || c == '\x7F' ? ' ' : c;
  const size_t start = out.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return out.substr(start, out.find_last_not_of(' ') - start + 1);
}

// An item's text without the key its board shows before it: "(F) Files"
// is the label Files, "(F)iles" too, "[Q] Quit" Quit.
std::string without_key(std::string text, char key) {
  const std::string shown = cp437_to_utf8(std::string(1, key));
  for (const std::string_view marks : {"()", "[]"}) {
    const std::string mark = marks[0] + shown + marks[1];
    if (text.size() <= mark.size() || !ascii_equal_ignoring_case(text.substr(0, mark.size()), mark))
      continue;
    const std::string rest = text.substr(mark.size());
    if (rest[0] != ' ') return shown + rest;
    return one_line(rest);
  }
  return text;
}

// A label for a key whose item holds no text: after what it does.
std::string action_label(const Choice& choice) {
  if (!choice.does) return "Not set up";
  const KeyLine& does = *choice.does;
  switch (does.action) {
    case Action::menu:
      return capitalized(does.argument);
    case Action::door:
      return does.argument;
    case Action::raw:
      return does.argument.substr(0, does.argument.find_first_of(" ,"));
    default:
      return capitalized(action_word(does.action));
  }
}

// The warnings of one menu's file, said by line, those of the whole file
// after them.
struct Report {
  std::string file;
  std::vector<std::pair<size_t, std::string>> found;
  void warn(size_t line, std::string what) { found.emplace_back(line, std::move(what)); }
  std::string text() {
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return (a.first == 0 ? SIZE_MAX : a.first) < (b.first == 0 ? SIZE_MAX : b.first);
    });
    std::string out;
    for (const auto& [line, what] : found)
      out += message(escaped_name(file) +
                     (line > 0 ? std::string(":").append(std::to_string(line)) : "") +
                     ": warning: " + what);
    return out;
  }
};

std::string quoted_key(char key) {
  return std::string("'").append(cp437_to_utf8(std::string(1, key))).append("'");
}

// Why a key some callers only may run cannot come over with its access:
// NAME.KEYS's "only" holds one access of the board's own text, and no
// password. Empty when it comes over, `choice` then holding its access.
std::string why_left_out(const ReadItem& item, const Carried& carried, const BoardCommands& board,
                         Choice& choice) {
  if (!item.password.empty()) return "it asks for a password, which NAME.KEYS cannot hold";
  const std::string mine = one_line(item.access), its = one_line(carried.access);
  if (!mine.empty() && !its.empty() && mine != its)
    return "the board lets only some callers run it, by two accesses (\"" + mine + "\" and \"" +
           its + "\"), where NAME.KEYS holds one";
  const std::string access = mine.empty() ? its : mine;
  if (access.empty() || !choice.does) return {};
  const KeyLine only{.line = 0,
                     .key = choice.key,
                     .action = Action::raw,
                     .argument = access,
                     .board = std::string(board.name)};
  if (access_line_text(only).empty())
    return "its access \"" + access + "\" is no line NAME.KEYS can hold";
  choice.access = access;
  return {};
}

// The item as a choice or hidden key; none where it is not carried at all,
// which `report` says.
std::optional<Choice> choice_of(const ReadItem& item, const BoardCommands& board,
                                const std::vector<std::pair<char, std::string>>& art,
                                const std::vector<Choice>& before, Report& report,
                                std::string& left_out) {
  std::string no_key;
  const std::optional<char> key = single_key(item.key, no_key);
  const std::string named =
      item.text.empty() ? "an item" : std::string("\"").append(one_line(item.text)).append("\"");
  if (!key) {
    report.warn(item.line, named + " is not carried: " + no_key);
    return std::nullopt;
  }
  const auto twin =
      std::find_if(before.begin(), before.end(), [&](const Choice& c) { return c.key == *key; });
  if (twin != before.end()) {
    report.warn(item.line, "key " + quoted_key(*key) + " is bound on line " +
                               std::to_string(twin->line) +
                               " already, which the board runs; this one is not carried");
    return std::nullopt;
  }
  Choice choice;
  choice.line = item.line;
  choice.key = *key;
  choice.shown = !item.hidden;
  Carried carried = carry_commands(board, item.commands, *key);
  choice.does = std::move(carried.line);
  const std::string why = why_left_out(item, carried, board, choice);
  if (!why.empty()) {
    // Open to every caller it would be a hole: the operator adds it back.
    report.warn(item.line, "key " + quoted_key(*key) + " is left out: " + why +
                               "; it stands commented out in NAME.KEYS");
    if (choice.does) left_out += "# " + key_line_text(*choice.does) + "\n";
    return std::nullopt;
  }
  for (const std::string& lost : carried.lost)
    report.warn(item.line, "key " + quoted_key(*key) + ": " + lost);
  choice.label = without_key(one_line(item.text), *key);
  choice.description = one_line(item.help);
  if (choice.shown && choice.label.empty()) {
    const auto found = std::find_if(art.begin(), art.end(),
                                    [&](const auto& label) { return label.first == *key; });
    if (found != art.end()) {
      choice.label = found->second;
    } else {
      choice.label = action_label(choice);
      report.warn(item.line, "key " + quoted_key(*key) +
                                 " has no text of its own, in the menu or its display file; "
                                 "its label is \"" +
                                 choice.label + "\", after what it does");
    }
  }
  return choice;
}

// The most choices one page may show: the classic layout's, or the large
// one's with the board's prompt under it (lint's prompt_refusal).
size_t page_room(std::string_view board_name) {
  const Board* board = find_board(board_name);
  const int prompt = board ? prompt_rows(*board, false) : 1;
  size_t rows = 0;
  while (rows < static_cast<size_t>(kLargeLayout.max_single_rows) &&
         item_screen_row(kLargeLayout, rows) + 1 + prompt <= kScreenRows)
    ++rows;
  return 2 * rows;
}

// The widest a label and a description may be side by side, for a page
// of `count` choices (LIMITS AND THE REFUSAL, LAYOUTS).
int page_width(size_t count) {
  if (count <= static_cast<size_t>(kOneColumnButtons)) return kOneColumnWidth;
  if (count <= static_cast<size_t>(kMaxButtons)) return kTwoColumnWidth;
  return kLargeLayout.two_column_width;
}

// Labels and descriptions cut to what the page holds two to a row: labels
// keep half of it where the descriptions leave them less.
void cut_to_page(std::vector<Choice*>& page, Report& report) {
  const int width = page_width(page.size());
  size_t label = 0, description = 0;
  for (const Choice* c : page) {
    label = std::max(label, characters(c->label));
    description = std::max(description, characters(c->description));
  }
  if (static_cast<int>(label + description) <= width) return;
  const size_t w = static_cast<size_t>(width);
  const size_t label_room = std::min(label, std::max(w > description ? w - description : 0, w / 2));
  const size_t description_room = w - label_room;
  for (Choice* c : page) {
    const std::tuple<std::string*, size_t, const char*> texts[] = {
        {&c->label, label_room, "label"}, {&c->description, description_room, "description"}};
    for (const auto& [text, room, what] : texts) {
      if (characters(*text) <= room) continue;
      const std::string was = *text;
      *text = cut(was, room);
      report.warn(c->line, std::string(what) + " \"" + was + "\" is cut to \"" + *text + "\": " +
                               std::to_string(page.size()) + " choices two to a row hold " +
                               std::to_string(w) + " characters of label and description");
    }
  }
}

// NAME.DAT of one page.
std::string datafile(const std::string& title, const std::vector<Choice*>& page) {
  std::string out = std::to_string(kColour) + "\n" + title + "\n";
  for (const Choice* c : page)
    out += std::string("(").append(cp437_to_utf8(std::string(1, c->key))) + ")\n" + c->label +
           "\n" + c->description + "\n";
  return out;
}

// NAME.KEYS of one page: its choices' keys, then the keys it binds that it
// does not show.
std::string key_file(const std::string& header, const std::vector<Choice*>& page,
                     const std::vector<Choice>& all, const std::string& left_out,
                     std::string_view board) {
  // A key's line, and who may run it on the board where not every caller.
  auto lines = [&](const Choice& c) {
    std::string out = key_line_text(*c.does) + "\n";
    if (!c.access.empty())
      out += access_line_text({.line = 0,
                               .key = c.key,
                               .action = Action::raw,
                               .argument = c.access,
                               .board = std::string(board)}) +
             "\n";
    return out;
  };
  std::string shown, hidden;
  for (const Choice* c : page)
    if (c->does) shown += lines(*c);
  for (const Choice& c : all)
    if (c.does && std::find(page.begin(), page.end(), &c) == page.end()) hidden += lines(c);
  std::string out = header + shown;
  if (!hidden.empty()) out += "# Bound, and shown by no choice of this menu:\n" + hidden;
  if (!left_out.empty())
    out += "# Left out, for NAME.KEYS cannot say who may run them:\n" + left_out;
  return out;
}

bool beyond_ascii(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
}

// The menu's title, or its name, as the title bar shows it.
std::string title_of(const ReadMenu& menu, const std::string& name, Report& report) {
  std::string title = one_line(menu.title.empty() ? name : menu.title);
  if (characters(title) <= kTitleRoom) return title;
  const std::string was = title;
  title = cut(title, kTitleRoom);
  report.warn(0, "the title \"" + was + "\" is cut to \"" + title +
                     "\": the ANS screen's title bar shows 35 characters");
  return title;
}

// The menu's pages: one, or where it shows more choices than a screen
// holds, the rest on further pages, each reached from the one before by a
// key of its own. Every page binds every key of the menu, so that each
// works wherever the caller is.
struct Paging {
  std::vector<std::vector<Choice*>> pages;
  std::vector<Choice> turns;  // the keys from page to page, which `pages` point to
};
Paging split_pages(std::vector<Choice>& choices, const std::string& name,
                   std::string_view board_name, Report& report) {
  Paging paging;
  std::vector<Choice*> shown;
  for (Choice& c : choices)
    if (c.shown) shown.push_back(&c);
  const size_t room = page_room(board_name);
  const auto free_key = std::find_if(kPageKeys.begin(), kPageKeys.end(), [&](char k) {
    return std::none_of(choices.begin(), choices.end(),
                        [&](const Choice& c) { return c.key == k; });
  });
  if (shown.size() <= room || free_key == kPageKeys.end()) {
    if (shown.size() > room)
      report.warn(0, std::to_string(shown.size()) +
                         " choices, and no key is free to reach a second page: the large layout "
                         "holds " +
                         std::to_string(room));
    paging.pages.push_back(std::move(shown));
    return paging;
  }
  const char key = *free_key;
  for (size_t at = 0; at < shown.size(); at += room - 1)
    paging.pages.emplace_back(
        shown.begin() + static_cast<std::ptrdiff_t>(at),
        shown.begin() + static_cast<std::ptrdiff_t>(std::min(shown.size(), at + room - 1)));
  const size_t count = paging.pages.size();
  report.warn(0, std::to_string(shown.size()) + " choices, more than the large layout holds (" +
                     std::to_string(room) + " with --board " + std::string(board_name) +
                     "): they are on " + std::to_string(count) + " pages, " + name +
                     (count == 2 ? " and " : " to ") + name + std::to_string(count) +
                     ", each reached by key " + quoted_key(key));
  paging.turns.resize(count);
  for (size_t k = 0; k < count; ++k) {
    const bool last = k + 1 == count;
    paging.turns[k] = {.line = 0,
                       .key = key,
                       .label = last ? "Back" : "More",
                       .description = "Page " + std::to_string(last ? k : k + 2),
                       .does = KeyLine{.line = 0,
                                       .key = key,
                                       .action = last ? Action::back : Action::menu,
                                       .argument = last ? "" : name + std::to_string(k + 2),
                                       .board = {}},
                       .shown = true,
                       .access = {}};
    paging.pages[k].push_back(&paging.turns[k]);
  }
  return paging;
}

}  // namespace

std::span<const Importer> importers() { return kImporters; }

const Importer* find_importer(std::string_view board) {
  for (const Importer& importer : kImporters)
    if (ascii_equal_ignoring_case(importer.board, board)) return &importer;
  return nullptr;
}

std::string datafile_name(std::string_view menu) {
  std::string name;
  for (const char c : menu.substr(0, kNameRoom)) {
    const bool kept = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '_' || c == '-';
    name += kept ? ascii_upper(c) : '_';
  }
  return name;
}

Imported import_menu(const ReadMenu& menu, std::string_view board_name, std::string_view file,
                     std::string_view art) {
  Report report{.file = std::string(file), .found = {}};
  for (const auto& [line, what] : menu.warnings) report.warn(line, what);
  const BoardCommands* board = board_commands(board_name);
  const std::string name = datafile_name(menu.name);
  const std::vector<std::pair<char, std::string>> labels = art_labels(art);
  std::vector<Choice> choices;
  std::string left_out;
  if (board)
    for (const ReadItem& item : menu.items)
      if (std::optional<Choice> c = choice_of(item, *board, labels, choices, report, left_out))
        choices.push_back(std::move(*c));
  const std::string title = title_of(menu, name, report);
  Paging paging = split_pages(choices, name, board_name, report);
  Imported out;
  for (size_t k = 0; k < paging.pages.size(); ++k) {
    std::vector<Choice*>& page = paging.pages[k];
    const std::string page_name = k == 0 ? name : name + std::to_string(k + 1);
    cut_to_page(page, report);
    const std::string bytes = datafile(title, page);
    out.large = out.large || page.size() > static_cast<size_t>(kMaxButtons);
    out.cp437 = out.cp437 || beyond_ascii(bytes);
    const std::string header = "# What each key of " + page_name + ".DAT does, read from " +
                               std::string(board_name) + "'s " + escaped_name(file) + ".\n";
    out.files.push_back({page_name + ".DAT", bytes});
    out.files.push_back(
        {page_name + ".KEYS", key_file(header, page, choices, left_out, board_name)});
  }
  out.warnings = report.text();
  return out;
}

}  // namespace glymora
