#include "driver/board_steps.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "definitions/definitions.h"
#include "driver/bbs_dir.h"
#include "driver/config_text.h"
#include "files/files.h"
#include "message/message.h"

namespace glymora {

namespace {

std::string shown(const std::string& path) { return escaped_name(path); }

// Synchronet runs mods/CODE.js for the command shell CODE
// (src/sbbs3/main.cpp:4611-4617), a shell being a [shell:CODE] section of
// ctrl/main.ini (src/sbbs3/scfglib1.c:389-404, ctrl/main.ini:135-138) that
// SCFG writes; it reads the file again when it recycles, which
// ctrl/recycle asks for (src/sbbs3/main.cpp:5628, 5672-5676). A menu
// another leads to runs nested in its shell, as no shell of its own.
std::vector<Step> synchronet_steps(const Context& c) {
  std::vector<Step> steps;
  const std::string ini = c.session.bbs->root + "ctrl/main.ini";
  const std::optional<std::string> text = text_of(c.session.files, ini);
  for (const RunReport::MadeMenu* menu : c.roots) {
    const std::string code = ascii_upper(menu->name);
    const std::string section = "[shell:" + code + "]";
    const std::vector<std::string_view> lines =
        text ? text_lines(*text) : std::vector<std::string_view>{};
    if (std::any_of(lines.begin(), lines.end(), [&](std::string_view line) {
          return ascii_equal_ignoring_case(trimmed(line), section);
        }))
      continue;
    // The title as the operator's terminal shows it, for an editor there.
    const std::string name = menu->title.empty() ? code : cp437_to_utf8(menu->title);
    steps.push_back(
        {.text = "Add the command shell " + code + " to " + shown(ini) +
                 " (or in SCFG, Command Shells, one with the internal code " + code +
                 "), so that Synchronet runs mods/" + menu->name + ".js for it:",
         .lines = {section, "\tname=" + name},
         .warning = text ? shown(ini) + ": warning: it has no command shell " + code + ": add " +
                               section + " with name=" + name +
                               " (or in SCFG, Command Shells), so that Synchronet runs mods/" +
                               menu->name + ".js"
                         : std::string()});
  }
  for (const RunReport::MadeMenu* menu : c.roots)
    steps.push_back({.text = "Choose " + ascii_upper(menu->name) +
                             " as the command shell of new users (SCFG, System, New User "
                             "Values) or in a user's settings. Synchronet reads ctrl/main.ini "
                             "again when it recycles: touch " +
                             shown(c.session.bbs->root + "ctrl/recycle") + "."});
  return steps;
}

// WWIV runs a door by its chain's description, in any case, and nothing
// where no chain has it (bbs/menus/menuspec.cpp:185-192, 228-231); the
// chains are data/chains.json, else the older chains.dat
// (sdk/chains.cpp:72-79, 92-97). Its chain editor is bbs's sysop command c
// (bbs/application.cpp:852, 1065-1075; bbs/chnedit.cpp:325-364), and //CE
// in the stock main menu (install/menus/wwiv/main.mnu.json:75).
std::optional<Step> wwiv_chains_step(const Context& c) {
  std::vector<std::string> doors;
  for (const RunReport::MadeMenu& menu : c.report.menus)
    for (const std::string& code : menu.doors)
      if (std::none_of(doors.begin(), doors.end(),
                       [&](const std::string& d) { return ascii_equal_ignoring_case(d, code); }))
        doors.push_back(code);
  const std::string data = c.session.bbs->root + "data/";
  const std::optional<std::string> json = text_of(c.session.files, data + "chains.json");
  FileStatus st;
  // A chains.dat alone, or a chains.json that cannot be read: not known.
  const bool known = json || (c.session.files.status(data + "chains.json", st) != 0 &&
                              c.session.files.status(data + "chains.dat", st) != 0);
  if (json) {
    const std::vector<std::string> chains = json_strings(*json, "description");
    std::erase_if(doors, [&](const std::string& code) {
      return std::any_of(chains.begin(), chains.end(),
                         [&](const std::string& d) { return ascii_equal_ignoring_case(d, code); });
    });
  }
  if (doors.empty()) return std::nullopt;
  std::string named;
  for (const std::string& code : doors) named += (named.empty() ? "" : ", ") + cp437_to_utf8(code);
  const std::string editor = "cd " + shown(c.session.bbs->root) + " && ./bbs --sysop_cmd=c";
  return Step{.text = (known ? "No chain has the description " + named +
                                   ": WWIV runs the chain whose description is a door's code, "
                                   "and nothing for those keys until one has."
                             : "WWIV runs the chain whose description is a door's code: give "
                               "chains the descriptions " +
                                   named + ".") +
                      " Add them in WWIV's chain editor, which the line below opens (or //CE "
                      "at its stock main menu): I and $ add a chain, A sets its description, B "
                      "its command line, E its exec mode:",
              .lines = {editor},
              .warning = known ? shown(data + "chains.json") +
                                     ": warning: no chain has the description " + named +
                                     ": WWIV runs nothing for those doors' keys until one has (" +
                                     editor + " opens its chain editor)"
                               : std::string()};
}

// WWIV shows the menu main of the caller's menu set first
// (bbs/menus/mainmenu.cpp:84-86) and reads it at each display.
std::vector<Step> wwiv_steps(const Context& c) {
  std::vector<Step> steps;
  if (std::optional<Step> chains = wwiv_chains_step(c)) steps.push_back(std::move(*chains));
  const std::string set = folder_name(c.session.bbs->menus, "");
  for (const RunReport::MadeMenu* menu : c.roots)
    steps.push_back({.text = menu->name == "main"
                                 ? "WWIV shows main first to callers of the menu set " + set +
                                       " and reads it at each display: log on to see it."
                                 : "WWIV shows the menu main first: reach " + menu->name +
                                       " from a key of main, a line such as M menu " +
                                       ascii_upper(menu->name) + " in MAIN.KEYS."});
  return steps;
}

// ENiGMA½'s menu file is config.hjson's menuFile, made in config/menus/ by
// oputil.js config new with its includes, one a line, and the board's
// login menus among them as <board>-login.hjson
// (core/oputil/oputil_config.js:240-284, misc/menu_templates/
// main.in.hjson:53-55); the login goes on to the menu its
// fullLoginSequenceUserStats names in next: (login.in.hjson:553-558). It
// reads the menu file and its includes again when one changes
// (core/theme.js:66-84, core/config_loader.js:242-249).
std::vector<Step> enigma_steps(const Context& c) {
  std::vector<Step> steps;
  FileSystem& files = c.session.files;
  const std::string menus = c.session.bbs->root + "config/menus/";
  std::string main_file;
  if (const std::optional<std::string> config =
          text_of(files, c.session.bbs->root + "config/config.hjson"))
    if (const std::optional<std::string> named = value_of(*config, "menuFile"))
      main_file = menus + named->substr(named->find_last_of("/\\") + 1);
  const std::optional<std::string> text =
      main_file.empty() ? std::nullopt : text_of(files, main_file);
  const std::vector<std::string> includes =
      text ? list_of(*text, "includes") : std::vector<std::string>{};
  std::vector<std::string> missing;
  for (const RunReport::MadeMenu& menu : c.report.menus) {
    const std::string path = definition_path(c.session, menu.datafile);
    const std::string name = path.substr(name_start(path));
    if (std::find(includes.begin(), includes.end(), name) == includes.end())
      missing.push_back(name);
  }
  if (!missing.empty()) {
    std::string named;
    for (const std::string& name : missing) named += (named.empty() ? "" : ", ") + name;
    steps.push_back(
        {.text = text ? "Add to the includes: [ ... ] of " + shown(main_file) + ", one a line:"
                      : "Add to the includes: [ ... ] of ENiGMA\xC2\xBD's menu file (menuFile in "
                        "config/config.hjson, in " +
                            shown(menus) + "), one a line:",
         .lines = missing,
         .warning = text ? shown(main_file) + ": warning: its includes do not name " + named +
                               ": ENiGMA\xC2\xBD has no such menus until they do"
                         : std::string()});
  }
  const auto login = std::find_if(includes.begin(), includes.end(), [](const std::string& name) {
    return name.size() >= 11 && name.compare(name.size() - 11, 11, "login.hjson") == 0;
  });
  const std::optional<std::string> login_text =
      login == includes.end() ? std::nullopt : text_of(files, menus + *login);
  for (const RunReport::MadeMenu* menu : c.roots) {
    const std::string block = enigma_block(menu->name);
    const size_t at =
        login_text ? value_at(*login_text, "fullLoginSequenceUserStats") : std::string::npos;
    const std::optional<std::string> next =
        at == std::string::npos ? std::nullopt : value_of(*login_text, "next", at);
    if (next == block) continue;
    const std::string file = next ? shown(menus + *login) : "the board's login menus";
    steps.push_back({.text = "To show " + block + " after the login, in " + file +
                             ", fullLoginSequenceUserStats" +
                             (next ? ", change next: " + *next : "") +
                             " to the line below (or reach " + block + " from a key of mainMenu):",
                     .lines = {"next: " + block},
                     .warning = next ? file + ": warning: the login goes on to " + *next +
                                           ", not to " + block + ": next: " + block +
                                           " in fullLoginSequenceUserStats shows it after the login"
                                     : std::string()});
  }
  // It reads a changed menu file again while it runs (core/config_cache.js:
  // 28-47) but merges it into the menus it holds, which keep their old
  // values (core/config_loader.js:30, 69, 124, 269).
  steps.push_back({.text = "Restart ENiGMA\xC2\xBD: a menu it already holds keeps its old "
                           "actions until the board starts again."});
  return steps;
}

// Mystic starts a caller at the account's start menu, else the system's
// (mystic/mystic.pas:505-508), set in System Configuration
// (mystic/bbs_cfg_syscfg.pas:116) or a security level's
// (bbs_cfg_seclevel.pas:65). glymora's menus are in the 1.10 form.
std::vector<Step> mystic_steps(const Context& c) {
  std::vector<Step> steps;
  for (const RunReport::MadeMenu* menu : c.roots)
    steps.push_back({.text = "Mystic starts callers in the Start Menu of System Configuration "
                             "(mystic -cfg), or of their security level or account: set it to " +
                             menu->name + " where it names another."});
  if (c.session.bbs->installation->theme_art)
    steps.push_back({.text =
                         "This Mystic keeps its themes in themes/ (1.12 A44 and later); glymora "
                         "writes menus in the form of Mystic 1.10: look them over in Mystic's "
                         "menu editor."});
  return steps;
}

// Talisman reads menus from talisman.ini's Menus Path, the Root Menu first
// (talismanbbs.org/docs/menus); its source is not public.
std::vector<Step> talisman_steps(const Context& c) {
  std::vector<Step> steps;
  for (const RunReport::MadeMenu* menu : c.roots)
    steps.push_back({.text = "Talisman reads its menus from the Menus Path of talisman.ini: set it "
                             "to " +
                             shown(c.session.bbs->root + c.session.bbs->menus) +
                             " if it names another, and the Root Menu to " + menu->name +
                             " for the first menu."});
  return steps;
}

// PCBoard shows BRDM at the conference prompt, or BRDM.MNU beside it in
// its place (crates/doc/pcbdocs/CUSTBBS.DOC:491-493, 515-516): the main
// menu made from BRDM.DAT is both, by glymora's own names.
std::vector<Step> pcboard_steps(const Context& c) {
  std::vector<Step> steps;
  for (const RunReport::MadeMenu* menu : c.roots)
    steps.push_back(
        {.text = menu->name == "BRDM"
                     ? "PCBoard shows BRDM.MNU at the conference prompt (in novice mode, or on "
                       "MENU) where PCBSetup, Conference Configuration names GEN/BRDM."
                     : "PCBoard's conference menu is BRDM: name the main menu's datafile "
                       "BRDM.DAT and its keys BRDM.KEYS, so that glymora writes BRDM.MNU, "
                       "which PCBoard shows at the conference prompt."});
  return steps;
}

// Icy Board shows a conference's users_menu, in main/conferences.toml
// (crates/icy_board_engine/src/icy_board/conferences.rs:175, icb_config.rs:
// 1067), and a sysop its sysop_menu (:176; state/menu_runner.rs:141-145).
// Its own menus lead to no other, their runner carrying out no Menu
// command (state/menu_runner.rs:655): one menu of the run is the
// conference's, the others are shown nowhere. For a caller without
// graphics it finds NAME.pcb before NAME (state/mod.rs:1584-1661), and a
// new board's own menu is brdm.pcb (crates/icbsetup/src/create/mod.rs:347,
// 547-552).
std::vector<Step> icyboard_steps(const Context& c) {
  std::vector<Step> steps;
  for (const RunReport::MadeMenu& menu : c.report.menus) {
    const std::string pcb = c.session.bbs->root + c.session.bbs->art + menu.name + ".pcb";
    FileStatus st;
    if (c.session.files.status(pcb, st) == 0)
      steps.push_back({.text = "Move " + shown(pcb) + " away: Icy Board shows it in place of " +
                               menu.name + " to callers without graphics.",
                       .warning = shown(pcb) + ": warning: Icy Board shows it in place of " +
                                  menu.name + " to callers without graphics: move it away"});
  }
  if (c.roots.empty()) return steps;
  const RunReport::MadeMenu& menu = *c.roots.front();
  const std::string toml = c.session.bbs->root + "main/conferences.toml";
  const std::optional<std::string> text = text_of(c.session.files, toml);
  const std::optional<std::string> users = text ? value_of(*text, "users_menu") : std::nullopt;
  const std::string wanted = c.session.bbs->art + menu.name;
  if (users != wanted) {
    const std::string line = "users_menu = \"" + wanted + "\"";
    steps.push_back({.text = "Make " + wanted + " the users menu of the conference in " +
                             shown(toml) + " (or in icbsetup):",
                     .lines = {line},
                     .warning = users ? shown(toml) + ": warning: the conference's users menu is " +
                                            *users + ": " + line + " shows this one"
                                      : std::string()});
  }
  steps.push_back({.text = "A sysop is shown the conference's sysop_menu instead: log on as a "
                           "caller to see " +
                           menu.name + "."});
  std::vector<std::string> others;
  for (const RunReport::MadeMenu& other : c.report.menus)
    if (other.name != menu.name) others.push_back(other.name);
  std::string named;
  for (size_t k = 0; k < others.size(); ++k)
    named += (k == 0 ? "" : k + 1 == others.size() ? " and " : ", ") + others[k];
  if (!others.empty())
    steps.push_back({.text = "Icy Board shows a conference one users menu, and its own menus lead "
                             "to no other: " +
                             named + (others.size() == 1 ? " is" : " are") +
                             " shown to no caller."});
  return steps;
}

struct BoardSteps {
  std::string_view board;
  std::vector<Step> (*steps)(const Context& c) = nullptr;
};
constexpr BoardSteps kBoardSteps[] = {
    {.board = "synchronet", .steps = synchronet_steps},
    {.board = "wwiv", .steps = wwiv_steps},
    {.board = "enigma", .steps = enigma_steps},
    {.board = "mystic", .steps = mystic_steps},
    {.board = "talisman", .steps = talisman_steps},
    {.board = "pcboard", .steps = pcboard_steps},
    {.board = "icyboard", .steps = icyboard_steps},
};

}  // namespace

std::vector<Step> board_steps(const Context& c) {
  for (const BoardSteps& row : kBoardSteps)
    if (row.board == c.session.board->name) return row.steps(c);
  return {};
}

}  // namespace glymora
