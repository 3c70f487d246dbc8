/*
 * Turns a board item's key and commands into text that NAME.KEYS can hold, with one command to a
 * key. carry_commands looks for a portable action through portable_line, falls back to raw_text,
 * and lists what it passes over as warnings. Composed text is proved by reading it back:
 * key_line_text and access_line_text go through read_keys, raw_text through resolve, and an empty
 * string means the text did not come back the same.
 */
#include "import/carry.h"

#include <algorithm>

#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "charset/utf8.h"
#include "definitions/generators.h"
#include "import/import.h"

namespace glymora {

namespace {

// A command's name as the board matches it.
bool same_command(const BoardCommands& board, std::string_view a, std::string_view b) {
  return board.ignores_case ? ascii_equal_ignoring_case(a, b) : a == b;
}

// The name follows the board's case rule, but the data must match exactly; an empty pause_command
// matches nothing.
bool is_pause(const BoardCommands& board, const ReadCommand& command) {
  return !board.pause_command.empty() &&
         same_command(board, command.command, board.pause_command) &&
         command.data == board.pause_data;
}

// A command as the warnings name it: "cmd data".
std::string shown(const ReadCommand& command) {
  return "\"" + command.command + (command.data.empty() ? "" : " " + command.data) + "\"";
}

// The raw text of a command in the board's own form, which its generator
// splits back into the command and its data; empty where that would not
// give them back.
std::string raw_text(const BoardCommands& board, const ReadCommand& command) {
  if (command.command.empty()) return {};
  std::string text = command.command;
  if (!command.data.empty()) {
    // In the whole form a command with data has no raw text; in the others X with data Y becomes
    // "X,Y" or "X Y".
    if (board.raw == RawForm::whole) return {};
    text += (board.raw == RawForm::comma ? "," : " ") + command.data;
  }
  DefinedItem item;
  item.action = Action::raw;
  item.argument = to_cp437(text);
  // The generator itself decides where the text splits, since a command that holds the separator
  // could come back cut in the wrong place.
  const Resolved back = resolve(item, board);
  if (back.placeholder || back.command != to_cp437(command.command) ||
      back.data != to_cp437(command.data))
    return {};
  return text;
}

}  // namespace

std::string to_cp437(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    const Utf8Char ch = next_utf8(utf8);
    // A malformed sequence has length 0; counting it as one byte keeps the loop moving and passes
    // that byte through unchanged.
    const size_t length = ch.length == 0 ? 1 : ch.length;
    const uint8_t byte = ch.length == 0         ? 0
                         : ch.code_point < 0x80 ? static_cast<uint8_t>(ch.code_point)
                                                : cp437_byte(ch.code_point);
    if (byte == 0)
      out.append(utf8.substr(0, length));
    else
      out += static_cast<char>(byte);
    utf8.remove_prefix(length);
  }
  return out;
}

std::optional<char> single_key(std::string_view utf8, std::string& why) {
  const Utf8Char ch = next_utf8(utf8);
  if (utf8.empty()) {
    why = "it has no key";
    return std::nullopt;
  }
  if (ch.length == 0 || ch.length != utf8.size()) {
    why = "its key \"" + std::string(utf8) +
          "\" is more than one character, and NAME.KEYS and the datafile bind single keys";
    return std::nullopt;
  }
  const uint8_t byte =
      ch.code_point < 0x80 ? static_cast<uint8_t>(ch.code_point) : cp437_byte(ch.code_point);
  // Zero also stands for a character the code page lacks, and 0xFF is its no-break space; 0x80 to
  // 0xFE pass.
  if (byte <= ' ' || byte == 0x7F || byte == 0xFF) {
    why = "its key is no printable character";
    return std::nullopt;
  }
  return board_key(static_cast<char>(byte));
}

std::string key_line_text(const KeyLine& line) {
  std::string key = cp437_to_utf8(std::string(1, line.key));
  if (key == "#" || key == "\\") key = std::string("\\").append(key);
  std::string text = key + " " + std::string(action_word(line.action));
  if (line.action == Action::raw) text += " " + line.board;
  if (!line.argument.empty()) text += " " + line.argument;
  // Read back as NAME.KEYS is read, which tells what it would not hold.
  const KeyFile back = read_keys(text);
  if (back.lines.size() != 1 || !back.problems.empty()) return {};
  const KeyLine& read = back.lines.front();
  // The argument given is UTF-8 while the one read back holds code page 437 bytes, so it is
  // converted before the comparison.
  if (read.key != line.key || read.action != line.action || read.board != line.board ||
      read.argument != to_cp437(line.argument))
    return {};
  return text;
}

std::string access_line_text(const KeyLine& line) {
  std::string key = cp437_to_utf8(std::string(1, line.key));
  if (key == "#" || key == "\\") key = std::string("\\").append(key);
  std::string text = key + " only " + line.board + " " + line.argument;
  const KeyFile back = read_keys(text);
  // An "only" line is collected in access, not in lines, so the count is checked there.
  if (back.access.size() != 1 || !back.problems.empty()) return {};
  const KeyLine& read = back.access.front();
  if (read.key != line.key || read.board != line.board || read.argument != to_cp437(line.argument))
    return {};
  return text;
}

std::optional<KeyLine> portable_line(const BoardCommands& board, const ReadCommand& command) {
  for (const Command& row : board.commands) {
    if (!same_command(board, row.name, command.command)) continue;
    // The key stays zero here; the caller must set it before key_line_text checks the line.
    KeyLine line{.line = 0, .key = '\0', .action = row.action, .argument = {}, .board = {}};
    if (row.action == Action::menu) {
      // Without data there is no menu to name, but a later row may still match.
      if (command.data.empty()) continue;
      line.argument = datafile_name(command.data);
    } else if (row.action == Action::door) {
      if (command.data.empty()) continue;
      line.argument = command.data;
    } else if (board.ignores_case ? !ascii_equal_ignoring_case(command.data, row.data)
                                  : command.data != row.data) {
      // For the remaining actions the data must be the row's own, which tells rows of the same
      // name apart; the argument stays empty.
      continue;
    }
    return line;
  }
  return std::nullopt;
}

Carried carry_commands(const BoardCommands& board, const std::vector<ReadCommand>& commands,
                       char key) {
  Carried out;
  std::vector<ReadCommand> run = commands;
  // A pause that is the item's sole command is kept as an ordinary command.
  const bool paused = run.size() > 1 && is_pause(board, run.back());
  if (paused) run.pop_back();
  if (run.size() == 1 && board.placeholder && board.placeholder(run[0].command, run[0].data)) {
    out.placeholder = true;
    return out;
  }
  if (run.empty()) {
    out.lost.push_back("it runs no command, so it is not set up");
    return out;
  }
  // run.size() means nothing chosen yet; any smaller value ends both searches.
  size_t chosen = run.size();
  // Every command is tried as portable before one is tried raw: if only the second of two is
  // portable, chosen becomes 1 and the first is listed as lost.
  for (size_t k = 0; k < run.size() && chosen == run.size(); ++k)
    if (std::optional<KeyLine> line = portable_line(board, run[k])) {
      line->key = key;
      if (key_line_text(*line).empty()) continue;
      out.line = std::move(line);
      chosen = k;
    }
  for (size_t k = 0; k < run.size() && chosen == run.size(); ++k) {
    const KeyLine line{.key = key,
                       .action = Action::raw,
                       .argument = raw_text(board, run[k]),
                       .board = std::string(board.name)};
    if (line.argument.empty() || key_line_text(line).empty()) continue;
    out.line = line;
    chosen = k;
  }
  for (size_t k = 0; k < run.size(); ++k) {
    if (k == chosen) continue;
    out.lost.push_back("its command " + shown(run[k]) + " is not carried: " +
                       (chosen == run.size() ? "NAME.KEYS cannot hold it as raw text"
                                             : "a key of NAME.KEYS runs one action, and it runs " +
                                                   shown(run[chosen])));
  }
  // With nothing chosen there is no run[chosen] to read, and access stays empty.
  if (chosen < run.size()) out.access = run[chosen].access;
  // The pause after a raw command is lost unless --board puts it back.
  if (paused && out.line && out.line->action == Action::raw &&
      !(board.pauses_raw && board.pauses_raw(run[chosen].command)))
    out.lost.push_back("the " + shown(commands.back()) + " after " + shown(run[chosen]) +
                       " is not carried: a raw line is one command");
  return out;
}

}  // namespace glymora
