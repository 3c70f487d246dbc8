/*
 * Picks the writer for a board's menu files and supplies what the writers share. menu_facts turns
 * the menu, its layout and its key bindings into plain values; resolve then maps one item to the
 * board's command, or to a placeholder with a warning. sign stamps finished bytes with a hash of
 * themselves, and signed_unchanged later tells whether a file still matches its stamp, so nothing
 * may alter the bytes after sign except their line ends.
 */
#include "definitions/definitions.h"

#include <algorithm>
#include <cstdint>

#include "charset/cp437.h"
#include "definitions/generators.h"
#include "message/message.h"
#include "names/names.h"
#include "screen/places.h"

namespace glymora {

namespace {

// A form left out of a row keeps a null generate, which definition_writer reports as no writer.
// Every row needs its commands, since board_commands calls that pointer without a check.
constexpr Generator kGenerators[] = {
    {.board = "synchronet",
     .plain = {synchronet_definition, synchronet_keys},
     .lightbar = {synchronet_lightbar, synchronet_keys},
     .commands = synchronet_commands},
    {.board = "mystic",
     .plain = {mystic_definition, mystic_keys},
     .lightbar = {mystic_lightbar, mystic_keys},
     .commands = mystic_commands},
    {.board = "wwiv", .plain = {wwiv_definition, wwiv_keys}, .commands = wwiv_commands},
    {.board = "enigma",
     .plain = {enigma_definition, enigma_keys},
     .lightbar = {.generate = enigma_lightbar, .bound_keys = enigma_keys, .modules = true},
     .commands = enigma_commands},
    {.board = "pcboard", .plain = {pcboard_definition, pcboard_keys}, .commands = pcboard_commands},
    // Icy Board's own menu is written for its lightbar alone.
    {.board = "icyboard",
     .lightbar = {icyboard_lightbar, icyboard_keys},
     .commands = icyboard_commands},
    {.board = "talisman",
     .plain = {talisman_definition, talisman_keys},
     .commands = talisman_commands},
};

// The cast to unsigned char matters: where char is signed, a byte such as 0xE9 would be
// sign-extended and flip the hash's upper bits as well, so the same file would hash differently
// from one platform to another.
uint64_t fnv1a(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Highest byte first, in lower case: is_hex takes no capitals, and signed_unchanged compares the
// digits as text.
std::string hex16(uint64_t value) {
  std::string out;
  for (int shift = 56; shift >= 0; shift -= 8)
    out += hex_digits(static_cast<unsigned char>(value >> shift));
  return ascii_lower(out);
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::span<const Generator> generators() { return kGenerators; }

// Null means either an unknown board or a form the board lacks: "wwiv" with lightbar set finds its
// row, but no generate in it. The name must match exactly, while board_commands ignores case.
const DefinitionWriter* definition_writer(std::string_view board, bool lightbar) {
  for (const Generator& g : kGenerators) {
    if (g.board != board) continue;
    const DefinitionWriter& writer = lightbar ? g.lightbar : g.plain;
    return writer.generate ? &writer : nullptr;
  }
  return nullptr;
}

const BoardCommands* board_commands(std::string_view board) {
  for (const Generator& g : kGenerators)
    if (ascii_equal_ignoring_case(g.board, board)) return &g.commands();
  return nullptr;
}

std::vector<std::string_view> definition_boards() {
  std::vector<std::string_view> names;
  for (const Board& board : boards()) names.emplace_back(board.name);
  return names;
}

// Only the first zeroed marker is filled in; bytes without one come back as they were.
std::string sign(std::string bytes) {
  const size_t at = bytes.find(kUnhashed);
  if (at == std::string::npos) return bytes;
  // Hashed while the digits are still zeros, the state signed_unchanged restores before it hashes
  // again.
  const std::string digits = hex16(fnv1a(bytes));
  bytes.replace(at + kMarker.size(), 16, digits);
  return bytes;
}

// Each CR LF is read as LF, so a file stored with DOS line ends matches the hash of its LF form.
// sign does no such folding: the bytes it is given must have LF ends already. A CR with no LF
// after it stays and counts as a change.
bool signed_unchanged(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t k = 0; k < bytes.size(); ++k)
    if (!(bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n')) text += bytes[k];
  const size_t at = text.find(kMarker);
  // A file cut off inside the digits is refused here, before 16 characters are taken from it.
  if (at == std::string::npos || text.size() < at + kMarker.size() + 16) return false;
  const std::string written = text.substr(at + kMarker.size(), 16);
  if (!std::all_of(written.begin(), written.end(), is_hex)) return false;
  text.replace(at + kMarker.size(), 16, std::string(16, '0'));
  return hex16(fnv1a(text)) == written;
}

std::string describe(const DefinedItem& item) {
  if (!item.action) return "not set up";
  std::string text(action_word(*item.action));
  if (!item.argument.empty() && (*item.action == Action::menu || *item.action == Action::door))
    text += " " + item.argument;
  return text;
}

// Works in two passes: first one item per binding, in the same order, so that an index into
// bindings is also an index into facts.items; then the screen's places, which add position and
// neighbours to those items. A binding without an item must have a line, which is read unchecked
// for the hidden key.
MenuFacts menu_facts(const Menu& menu, const Layout& layout,
                     const std::vector<KeyBinding>& bindings, std::string name, std::string art) {
  MenuFacts facts;
  facts.name = std::move(name);
  facts.title = menu.title;
  facts.art = std::move(art);
  for (const KeyBinding& b : bindings) {
    DefinedItem item;
    if (b.item) {
      item.key = board_key(b.item->hotkey);
      item.label = std::string(b.item->label);
      item.description = std::string(b.item->description);
    } else {
      item.key = board_key(b.line->key);
      item.hidden = true;
    }
    if (b.line) {
      item.action = b.line->action;
      item.argument = b.line->argument;
    }
    if (b.only) {
      item.access = b.only->argument;
      item.access_board = b.only->board;
    }
    facts.items.push_back(std::move(item));
  }
  // The bar moves over the choices a key reaches alone: a place whose
  // choice has no key of its own (a hidden one, or an earlier choice's) is
  // art it passes by. Places name their neighbours by place, the facts by
  // item.
  std::vector<ItemPlace> places;
  std::vector<size_t> item_at;  // each bound place's item
  for (ItemPlace& place : item_places(menu, layout)) {
    // Matched by the choice's number, not its hotkey, because two choices may share a hotkey and
    // only one of them holds the binding. Hidden keys have no item, hence the null test first.
    const auto bound = std::find_if(bindings.begin(), bindings.end(), [&](const KeyBinding& b) {
      return b.item && b.item->number == place.item.number;
    });
    if (bound == bindings.end()) {
      facts.unbound.push_back(
          {place.item.hotkey, std::string(place.item.label), place.row, place.column});
      continue;
    }
    // Grows in step with places. With bindings A, a hidden key and C, and A, B and C on the
    // screen, B is unbound: places holds A and C, and item_at holds 0 and 2.
    item_at.push_back(static_cast<size_t>(bound - bindings.begin()));
    places.push_back(std::move(place));
  }
  // Linked only after the unbound places are gone, so that no neighbour leads to one of them.
  link_places(places);
  for (size_t k = 0; k < places.size(); ++k) {
    DefinedItem& item = facts.items[item_at[k]];
    item.placed = true;
    item.row = places[k].row;
    item.column = places[k].column;
    item.cell = std::move(places[k].cell);
    // Neighbours come as indexes into places and go through item_at: in the example above, a link
    // from place 0 to place 1 becomes one from item 0 to item 2.
    item.up = item_at[places[k].up];
    item.down = item_at[places[k].down];
    item.left = item_at[places[k].left];
    item.right = item_at[places[k].right];
  }
  return facts;
}

// Drops whatever files the definition had gathered and leaves its warnings in place.
void refuse(Definition& def, std::string name, std::string why) {
  // Kept: nothing replaces what is there.
  def.files = {{.name = std::move(name), .bytes = {}, .keep = true}};
  def.error = std::move(why);
}

// Collects the quoted single characters that follow each occurrence of the field, with blanks and
// one ':' or '=' allowed between. A longer value adds nothing: key: "A" gives A, key: "AB" gives
// no key. The field is found inside longer words too.
std::vector<char> quoted_keys_after(std::string_view bytes, std::string_view field) {
  std::vector<char> keys;
  for (size_t at = bytes.find(field); at != std::string_view::npos;
       at = bytes.find(field, at + 1)) {
    size_t k = at + field.size();
    auto skip = [&] {
      while (k < bytes.size() && (bytes[k] == ' ' || bytes[k] == '\t')) ++k;
    };
    skip();
    if (k < bytes.size() && (bytes[k] == ':' || bytes[k] == '=')) ++k;
    skip();
    if (k + 2 < bytes.size() && (bytes[k] == '"' || bytes[k] == '\'')) {
      const char q = bytes[k];
      // A UTF-8 file's key beyond ASCII is one character of several bytes:
      // the menu's code page 437 byte.
      const Utf8Char c = next_utf8(bytes.substr(k + 1));
      // The escape has to be tried first: in "\"" the byte two past the opening quote is itself a
      // quote, so the next test would take the backslash for the key. A single code page 437 byte
      // is caught by that next test, before the UTF-8 one.
      if (bytes[k + 1] == '\\' && k + 3 < bytes.size() && bytes[k + 3] == q)
        keys.push_back(bytes[k + 2]);
      else if (bytes[k + 2] == q)
        keys.push_back(bytes[k + 1]);
      else if (c.length > 1 && k + 1 + c.length < bytes.size() && bytes[k + 1 + c.length] == q &&
               cp437_byte(c.code_point) != 0)
        keys.push_back(static_cast<char>(cp437_byte(c.code_point)));
    }
  }
  return keys;
}

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// A raw line's text as a command and its data.
Resolved split_raw(std::string_view text, RawForm form) {
  // Starts with the whole text as the command and no data, which stands unless the form splits it.
  // By blanks, "RUN  a b" gives "RUN" and "a b"; by comma, "D,x,y" splits at the first one only,
  // into "D" and "x,y".
  size_t end = text.size(), data = text.size();
  if (form == RawForm::blank) {
    end = 0;
    while (end < text.size() && !blank(text[end])) ++end;
    data = end;
    while (data < text.size() && blank(text[data])) ++data;
  } else if (form == RawForm::comma && text.find(',') != std::string_view::npos) {
    end = text.find(',');
    data = end + 1;
  }
  return {.command = std::string(text.substr(0, end)), .data = std::string(text.substr(data))};
}

}  // namespace

// The order of the tests counts: access comes before the action, so it holds for raw lines as
// well. An item not set up gets its placeholder without a warning; the other placeholders carry
// one.
Resolved resolve(const DefinedItem& item, const BoardCommands& board) {
  if (!item.action) return {.placeholder = true};
  // A key only some callers may run is never opened to every caller: a
  // board that cannot say who may gives it the placeholder.
  if (!item.access.empty() &&
      (!board.takes_access || !ascii_equal_ignoring_case(item.access_board, board.name)))
    return {.placeholder = true,
            .warning = placeholder_for(item, "only callers " + item.access_board + "'s access \"" +
                                                 cp437_to_utf8(item.access) +
                                                 "\" lets in may run it, which " +
                                                 std::string(board.name) + " cannot say")};
  // Raw text bypasses the command table. Text that is empty, or begins with the separator its form
  // splits at, names no command; the placeholder then replaces its data too.
  if (*item.action == Action::raw) {
    Resolved raw = split_raw(item.argument, board.raw);
    if (raw.command.empty())
      raw = {.placeholder = true,
             .warning = placeholder_for(item, "its raw text names no command")};
    return raw;
  }
  // The first entry for the action wins. A menu or door takes its data from the item, since that
  // names the target; other actions take the table's.
  for (const Command& c : board.commands)
    if (c.action == *item.action)
      return {.command = c.name,
              .data = *item.action == Action::menu || *item.action == Action::door ? item.argument
                                                                                   : c.data};
  const std::string_view why =
      board.why_none ? board.why_none(*item.action) : "none among its commands";
  return {.placeholder = true, .warning = no_command(item, board.name, why)};
}

// Stops at the first character that is no digit, or after `digits` of them: "1234" with 2 gives
// 12. No digit at all gives 0, just as "0" does. The limit is also what keeps n from overflowing.
size_t leading_number(std::string_view line, size_t digits) {
  size_t n = 0;
  for (size_t k = 0; k < line.size() && k < digits && line[k] >= '0' && line[k] <= '9'; ++k)
    n = n * 10 + static_cast<size_t>(line[k] - '0');
  return n;
}

// The key and label are the menu's code page 437 bytes; the operator's
// terminal shows UTF-8.
std::string key_warning(const DefinedItem& item, std::string_view text) {
  return "key '" + cp437_to_utf8(std::string(1, item.key)) + "' (" +
         (item.hidden ? std::string("not shown") : cp437_to_utf8(item.label)) +
         "): " + std::string(text);
}

std::string placeholder_for(const DefinedItem& item, std::string_view why) {
  return key_warning(item, std::string(why) + "; it gets the placeholder");
}

// The three wrap one another: this builds the reason, placeholder_for adds what the key gets, and
// key_warning puts the key and label in front.
std::string no_command(const DefinedItem& item, std::string_view board, std::string_view why) {
  return placeholder_for(item, std::string(board) + " has no command for " + describe(item) + " (" +
                                   std::string(why) + ")");
}

bool any_placed(const MenuFacts& menu) {
  return std::any_of(menu.items.begin(), menu.items.end(),
                     [](const DefinedItem& item) { return item.placed; });
}

// Lower-cases the whole name first, so "MAIN" becomes "Main"; an empty name stays empty.
std::string capitalized(std::string_view name) {
  std::string out = ascii_lower(name);
  if (!out.empty()) out[0] = ascii_upper(out[0]);
  return out;
}

}  // namespace glymora
