// What the board generators share: their entry points, how a key is
// resolved, and the quoting writers (quote.h).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ascii/ascii.h"
#include "definitions/definitions.h"
#include "definitions/quote.h"

namespace glymora {

Definition synchronet_definition(const MenuFacts& menu);
std::vector<char> synchronet_keys(std::string_view bytes);
Definition synchronet_lightbar(const MenuFacts& menu);
Definition wwiv_definition(const MenuFacts& menu);
std::vector<char> wwiv_keys(std::string_view bytes);
Definition enigma_definition(const MenuFacts& menu);
std::vector<char> enigma_keys(std::string_view bytes);
Definition enigma_lightbar(const MenuFacts& menu);
Definition talisman_definition(const MenuFacts& menu);
std::vector<char> talisman_keys(std::string_view bytes);
Definition pcboard_definition(const MenuFacts& menu);
std::vector<char> pcboard_keys(std::string_view bytes);
Definition mystic_definition(const MenuFacts& menu);
std::vector<char> mystic_keys(std::string_view bytes);
Definition mystic_lightbar(const MenuFacts& menu);
Definition icyboard_lightbar(const MenuFacts& menu);
std::vector<char> icyboard_keys(std::string_view bytes);
const BoardCommands& synchronet_commands();
const BoardCommands& wwiv_commands();
const BoardCommands& enigma_commands();
const BoardCommands& talisman_commands();
const BoardCommands& pcboard_commands();
const BoardCommands& mystic_commands();
const BoardCommands& icyboard_commands();

// The definition cannot be written, and why: its files are the name of its
// file alone, for the message; its warnings stay.
void refuse(Definition& def, std::string name, std::string why);

// The single-character values that follow `field` in a file: `field`, then
// blanks, a ':' or '=' and blanks, then a quoted character.
std::vector<char> quoted_keys_after(std::string_view bytes, std::string_view field);

// A warning about a key: "key 'K' (label): " and the text.
std::string key_warning(const DefinedItem& item, std::string_view text);
// The warning for a key that gets the placeholder, and why.
std::string placeholder_for(const DefinedItem& item, std::string_view why);
// The warning for a key whose action the board has no command for.
std::string no_command(const DefinedItem& item, std::string_view board, std::string_view why);

// A board's command for an action, and the data it takes: for a menu,
// the menu's name.
struct Command {
  Action action{};
  const char* name = "";
  const char* data = "";
};
using CommandTable = std::span<const Command>;

// How a board's raw text names its command: all of it, or the command,
// then its data after the first run of blanks or the first comma.
enum class RawForm { whole, blank, comma };

// What glymora knows of a board's commands: its generator resolves each
// key's action through them, and --import reads its commands back into
// actions through the same rows, so that the two cannot drift apart.
struct BoardCommands {
  std::string_view name{};  // the --board name, for the warnings
  CommandTable commands{};
  RawForm raw = RawForm::blank;
  // Why an action has no command, for the warning; none: the board's
  // commands have nothing for it.
  std::string_view (*why_none)(Action action) = nullptr;
  // Whether the board matches its command names in any case.
  bool ignores_case = false;
  // The command glymora runs after another so that a reply stays on the
  // screen until a key, and its data; none where it writes none.
  std::string_view pause_command{}, pause_data{};
  // Whether the pause follows a raw command of this name, as it follows a
  // portable action whose reply the art would wipe; none: never.
  bool (*pauses_raw)(std::string_view command) = nullptr;
  // Whether a command is glymora's placeholder for a key not set up yet.
  bool (*placeholder)(std::string_view command, std::string_view data) = nullptr;
  // Whether its generator writes who may run a key (NAME.KEYS's "only").
  bool takes_access = false;
};

// What a key runs on a board: its command and data, or the placeholder.
struct Resolved {
  std::string command{};  // empty for the placeholder
  std::string data{};
  bool placeholder = false;
  // Why the key gets the placeholder, for the operator; empty for a key
  // not set up, which NAME.KEYS's own warnings name.
  std::string warning{};
};
Resolved resolve(const DefinedItem& item, const BoardCommands& board);

// The number a line starts with, read from at most `digits` digits.
size_t leading_number(std::string_view line, size_t digits);

// Whether a bar has a choice to light: one the screen shows, with a key of
// its own; and what a lightbar form says where none is.
bool any_placed(const MenuFacts& menu);
inline constexpr std::string_view kNothingToLight =
    "no choice the screen shows has a key of its own to light";

// A placeholder's words to the caller.
inline constexpr std::string_view kNotSetUp = "This choice is not set up yet.";

// A menu's name as a word inside an identifier: files -> Files.
std::string capitalized(std::string_view name);

}  // namespace glymora
