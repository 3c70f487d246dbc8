// WWIV: menus/<set>/<name>.mnu.json beside the menu's art, which WWIV
// shows by the menu's own name (bbs/menus/mainmenu.cpp:171-185, a menu is
// <menudir>/<set>/<name>.mnu.json, sdk/menus/menu.cpp:104-108).
#include <string_view>
#include <utility>

#include "definitions/generators.h"
#include "names/names.h"

namespace glymora {

namespace {

// Command names of bbs/menus/menucommands.cpp, matched ignoring case
// (menucommands.cpp:89-90); the catalogue is install/data/menu_commands.json.
constexpr Command kCommands[] = {
    {Action::goodbye, "Goodbye"},          // menucommands.cpp:608
    {Action::menu, "MENU"},                // menucommands.cpp:92-97, data: the menu's name
    {Action::back, "ReturnFromMenu"},      // menucommands.cpp:98-100
    {Action::files, "ListFiles"},          // menucommands.cpp:883
    {Action::download, "Download"},        // menucommands.cpp:866
    {Action::upload, "Upload"},            // menucommands.cpp:908
    {Action::messages, "NewMessageScan"},  // menucommands.cpp:604
    {Action::post, "PostMessage"},         // menucommands.cpp:612
    {Action::mail, "ReadEMail"},           // menucommands.cpp:600
    {Action::doors, "Doors"},              // menucommands.cpp:502
    {Action::who, "WHO"},                  // menucommands.cpp:744
    {Action::users, "ListUsers"},          // menucommands.cpp:628
    {Action::settings, "Defaults"},        // menucommands.cpp:563
    {Action::bulletins, "Bulletins"},      // menucommands.cpp:576
    {Action::chat, "RequestChat"},         // menucommands.cpp:559
    {Action::info, "SystemInfo"},          // menucommands.cpp:584
    {Action::feedback, "Feedback"},        // menucommands.cpp:572
    {Action::lastcallers, "LastCallers"},  // menucommands.cpp:596
    // By the chain's description, matched ignoring case (bbs/menus/menuspec.cpp:
    // 185-192, 228-231), with the caller's access checked (:194-221). A
    // chain's number (RunDoorNumber, menucommands.cpp:139-147) is its place
    // in the list, which moves as chains are inserted or removed
    // (sdk/chains.cpp:88-90).
    {Action::door, "RunDoor"},  // menucommands.cpp:122-129, data: the description
};

// The placeholder shows notset.msg: as "notset" from gfiles/, or by its
// path from the menu set's folder (see wwiv_definition).
bool placeholder(std::string_view command, std::string_view data) {
  const std::string_view file = data.substr(data.find_last_of('/') + 1);
  return ascii_equal_ignoring_case(command, "PrintFile") &&
         (file == "notset" || file == "notset.msg");
}

// PrintFile and PrintFileNA show a file and return at once
// (menucommands.cpp:165-180): the stock menus follow one with a Pause
// (install/menus/wwiv/main.mnu.json:551-572, 1355-1375), and glymora's
// menu, which clears the screen, would wipe the file unread.
bool shows_file(std::string_view command) {
  return ascii_equal_ignoring_case(command, "PrintFile") ||
         ascii_equal_ignoring_case(command, "PrintFileNA");
}

// Commands are looked up in any case (menucommands.cpp:89-90); Pause waits
// for a key (menucommands.cpp:225).
constexpr BoardCommands kBoard = {.name = "wwiv",
                                  .commands = kCommands,
                                  .ignores_case = true,
                                  .pause_command = "Pause",
                                  .pause_data = "",
                                  .pauses_raw = shows_file,
                                  .placeholder = placeholder,
                                  .takes_access = true};

// WWIV keeps its texts as code page 437 bytes: item_text goes to the
// caller as it is (common/menus/menu_generator.cpp:94-95) and the local
// screen shows each byte as code page 437 (local_io/local_io_curses.cpp:
// 119-123). UTF-8 here would show as two or three signs a letter.
constexpr Quoting kQuote = {.format = Format::json, .encoding = TextEncoding::cp437};

// An action of its command and its data, each a JSON string already.
std::string action(const std::string& cmd, const std::string& data) {
  return "{ \"cmd\": " + cmd + ", \"data\": " + data + ", \"acs\": \"\" }";
}

// Whether the caller is given a key to press after a command before the
// menu comes back. Once a command returns, the menu loop shows the menu
// again (bbs/menus/mainmenu.cpp:305-315), and the art clears the screen
// first. The stock menus do not clear ("cls": false, install/menus/wwiv/
// main.mnu.json:4, and a main.msg without a clear), so there a reply
// scrolls up above the menu drawn under it; here "You have no mail."
// (bbs/readmail.cpp:400), "No G-file sections available."
// (bbs/gfiles.cpp:488) or "Sorry, no external programs available."
// (bbs/chains.cpp:312) would be gone at once. So a Pause follows, as the
// stock menus follow a PrintFile with one (main.mnu.json:551-572).
bool pause_after(Action act) {
  switch (act) {
    case Action::goodbye:  // logs off, or the caller answered its question
    case Action::menu:     // the other menu is shown instead
    case Action::back:
    case Action::who:          // ends in a pause of its own (bbs/menus/menusupp.cpp:615-619)
    case Action::lastcallers:  // so does this (menusupp.cpp:239-255)
    case Action::raw:          // the operator's own command, as written, but see shows_file
      return false;
    default:
      // A door too: a chain pauses after it only when its pause flag is set
      // (bbs/chains.cpp:261-263, off unless set: sdk/chains.h:84), and one in
      // use elsewhere is refused with a line (bbs/menus/menuspec.cpp:202-207).
      return true;
  }
}

std::string pause() {
  return action(kQuote.text(kBoard.pause_command), kQuote.text(kBoard.pause_data));
}

}  // namespace

Definition wwiv_definition(const MenuFacts& menu) {
  Definition def;
  // Every field as the loader names it (sdk/menus/menus_cereal.h:64-109);
  // "version" 1 is the lowest it takes (core/jsonfile.h:83-86), and a field
  // it does not know, like the marker, is passed over.
  std::string out = "{\n  \"glymora\": \"" + std::string(kUnhashed) +
                    "\",\n  \"version\": 1,\n  \"menu\": {\n"
                    "    \"cls\": true,\n"
                    "    \"num_action\": \"none\",\n"
                    "    \"logging_action\": \"key\",\n"
                    "    \"help_type\": \"user_choice\",\n"
                    "    \"title\": " +
                    kQuote.text(menu.title) +
                    ",\n"
                    "    \"acs\": \"\",\n    \"password\": \"\",\n"
                    "    \"enter_actions\": [],\n    \"exit_actions\": [],\n"
                    "    \"items\": [";
  bool first = true;
  bool placeholder = false;
  // A menu set is a folder of menus/ by its own name (sdk/menus/menu.cpp:
  // 104-108); "." or ".." alone names none.
  const std::string set = folder_name(menu.folder, "");
  for (const DefinedItem& item : menu.items) {
    // A raw line is "cmd data": the command, then what it is given.
    const Resolved r = resolve(item, kBoard);
    if (!r.warning.empty()) def.warnings.push_back(r.warning);
    std::string actions;
    if (!r.placeholder) {
      actions = action(kQuote.text(r.command),
                       kQuote.text(item.action == Action::menu ? ascii_lower(r.data) : r.data));
      if (pause_after(*item.action) || (item.action == Action::raw && shows_file(r.command)))
        actions += ", " + pause();
    } else {
      // The stock "/?" item's pattern, a file and a pause (install/menus/wwiv/
      // main.mnu.json:551-572). PrintFile looks in the menu set's gfiles
      // folder, then in gfiles/ (common/printfile.cpp:233-239), so the
      // notset.msg beside this file is ../menus/SET/notset.msg from gfiles/,
      // where a new install keeps menus (wwivconfig/newinit.cpp:98-100); a
      // name with a dot is taken as it is (printfile.cpp:85-91).
      actions = action(kQuote.text("PrintFile"),
                       kQuote.name(set.empty() ? "notset" : "../menus/" + set + "/notset.msg")) +
                ", " + pause();
      placeholder = true;
    }
    out += first ? "\n" : ",\n";
    first = false;
    // item_key is compared with the upper-cased input (bbs/mmkey.cpp:79,102;
    // mainmenu.cpp:233-245). A hidden key is bound and not visible: WWIV's
    // own list of the menu leaves it out (common/menus/menu_generator.cpp:
    // 84-89). Its acs is checked before its actions (mainmenu.cpp:326-330).
    out += "      { \"item_key\": " + kQuote.text(std::string(1, item.key)) +
           ", \"item_text\": " + kQuote.text(item.label) +
           ", \"visible\": " + (item.hidden ? "false" : "true") +
           ", \"help_text\": " + kQuote.text(item.description) +
           ", \"log_text\": \"\", \"instance_message\": \"\", \"acs\": " +
           kQuote.text(r.placeholder ? std::string() : item.access) +
           ", \"password\": \"\",\n"
           "        \"actions\": [ " +
           actions + " ] }";
  }
  out += first ? "]\n  }\n}\n" : "\n    ]\n  }\n}\n";
  def.files.push_back({menu.name + ".mnu.json", sign(std::move(out)), false, false});
  if (placeholder && set.empty())
    def.warnings.push_back(
        menu.folder.empty()
            ? "the placeholder shows gfiles/notset: no menu set folder was named with -o, so the "
              "notset.msg written here is not where WWIV looks"
            : "the placeholder shows gfiles/notset: the folder \"" + menu.folder +
                  "\" does not say which menu set it is, so the notset.msg written here is not "
                  "where WWIV looks");
  if (placeholder)
    def.files.push_back(
        {"notset.msg", std::string(kNotSetUp) + "\n", true, true, false, Beside::art});
  return def;
}

std::vector<char> wwiv_keys(std::string_view bytes) {
  return quoted_keys_after(bytes, "\"item_key\"");
}

const BoardCommands& wwiv_commands() { return kBoard; }

}  // namespace glymora
