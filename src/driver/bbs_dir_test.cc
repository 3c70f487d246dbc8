/*
 * Runs glymora whole against folders held in memory, laid out as each board installs them, and
 * checks what --bbs-dir does with them. One table gives the places files are written to and the
 * steps printed, one the board's own configuration that is read before the operator is asked for
 * anything, and one the command lines and folders that are refused. A case builds its own
 * MemoryFiles, whose written list shows what a run wrote. The last test wraps one in FaultyFiles
 * to fail a folder and to see the order of the calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/doubles.h"
#include "support/in_process.h"

namespace glymora {
namespace {

using support::MemoryFiles;

using Outcome = support::Run;
using support::run_on;

// A main menu and the file areas it leads to, with their keys.
void add_menus(MemoryFiles& files, const std::string& main = "MAIN") {
  // The main menu's F key leads to FILES, so both menus are laid down for each case, also where a
  // run is given only one of them. The parameter renames just the first: with BRDM there are
  // BRDM.DAT and BRDM.KEYS beside FILES.DAT and FILES.KEYS.
  files.add_file(main + ".DAT", "15\nMain Menu\n(F)\nFiles\nFile areas\n(G)\nGoodbye\nLog off\n");
  files.add_file(main + ".KEYS", "F menu FILES\nG goodbye\n");
  files.add_file("FILES.DAT", "14\nFile Areas\n(D)\nDownload\nGet a file\n(Q)\nQuit\nBack\n");
  files.add_file("FILES.KEYS", "D download\nQ back\n");
}

// The result starts with the mark itself. A mark that is not there gives an empty string, so a
// search in the result then fails as well, and one result can be fed to the next call to look only
// past a heading.
std::string after(const std::string& text, const std::string& mark) {
  const size_t at = text.find(mark);
  return at == std::string::npos ? std::string() : text.substr(at);
}

// Folder paths are relative to bbs/, and those that files go into end in a slash, as the checks
// put a file's name straight after them. The file lists name just some of the files, while each
// file written has to lie in art, menus or modules.
struct BoardCase {
  // The first names the board, and the second is read too, for the label shown in failures, so a
  // case needs at least two.
  std::vector<std::string> args;
  std::vector<std::string> folders;  // as the board's installer leaves them, under bbs/
  std::string art, menus;            // where the art and the definitions go
  std::vector<std::string> art_files, menu_files;  // some of what goes there
  std::vector<std::string> next;                   // in the steps printed, in this order
  std::string modules = {};  // where code the board loads for a menu goes, if apart
  std::vector<std::string> module_files = {};
};

// Each board's files go where it reads them in a folder laid out as it
// installs, the report lists them folder by folder and says what is left
// to do, and a run with nothing changed writes nothing.
TEST(BoardFolder, EachFileWhereTheBoardReadsIt) {
  // The folders decide the layout: Mystic with text and menus has its art in text/, with
  // themes/default in themes/default/text/. Folders a case writes into but does not list, such as
  // mods/ for Synchronet and menus/ for Talisman, are left for the run to make. An ENiGMA½ theme
  // moves the art alone, from art/general/ to art/themes/mytheme/, while the menus stay in
  // config/menus/; a WWIV theme moves both. The PCBoard case with MAIN in place of BRDM expects
  // the advice to rename the datafile.
  const BoardCase cases[] = {
      {{"--board=synchronet", "MAIN.DAT", "FILES.DAT"},
       {"ctrl", "exec", "text"},
       "mods/text/menu/glymora/",
       "mods/",
       {"main.rip", "main.ans", "main.asc", "files.ans"},
       {"main.js", "files.js"},
       {"1. Add the command shell MAIN to bbs/ctrl/main.ini", "        [shell:MAIN]\n",
        "        \tname=Main Menu\n", "2. Choose MAIN as the command shell of new users",
        "touch bbs/ctrl/recycle."}},
      {{"--board=wwiv", "MAIN.DAT", "FILES.DAT"},
       {"data", "gfiles", "menus", "menus/wwiv"},
       "menus/wwiv/",
       "menus/wwiv/",
       {"main.ans", "main.msg"},
       {"main.mnu.json", "files.mnu.json"},
       {"1. WWIV shows main first to callers of the menu set wwiv"}},
      {{"--board=wwiv", "--theme=retro", "MAIN.DAT", "FILES.DAT"},
       {"data", "gfiles", "menus", "menus/wwiv", "menus/retro"},
       "menus/retro/",
       "menus/retro/",
       {"main.ans"},
       {"main.mnu.json"},
       {"menu set retro"}},
      {{"--board=enigma", "MAIN.DAT", "FILES.DAT"},
       {"core", "art", "art/general", "config", "config/menus"},
       "art/general/",
       "config/menus/",
       {"main.ans", "files.ans"},
       {"main.hjson", "files.hjson"},
       {"1. Add to the includes: [ ... ] of ENiGMA\xC2\xBD's menu file", "        main.hjson\n",
        "        files.hjson\n", "2. To show glymoraMain after the login",
        "        next: glymoraMain\n",
        "Restart ENiGMA\xC2\xBD: a menu it already holds keeps its old"}},
      // The lightbar's module where ENiGMA½ loads a block's own module from.
      {{"--board=enigma", "--theme=mytheme", "--lightbar", "MAIN.DAT"},
       {"core", "art", "art/general", "art/themes", "art/themes/mytheme", "config", "config/menus",
        "mods"},
       "art/themes/mytheme/",
       "config/menus/",
       {"main.ans"},
       {"main.hjson"},
       {"        main.hjson\n"},
       "mods/",
       {"glymoralb.js"}},
      {{"--board=mystic", "MAIN.DAT", "FILES.DAT"},
       {"data", "text", "menus"},
       "text/",
       "menus/",
       {"main.ans", "main.asc"},
       {"main.mnu", "files.mnu"},
       {"1. Mystic starts callers in the Start Menu"}},
      {{"--board=mystic", "MAIN.DAT"},
       {"data", "themes", "themes/default"},
       "themes/default/text/",
       "themes/default/menus/",
       {"main.ans"},
       {"main.mnu"},
       {"1. Mystic starts callers", "2. This Mystic keeps its themes in themes/"}},
      {{"--board=talisman", "MAIN.DAT", "FILES.DAT"},
       {"gfiles", "data"},
       "gfiles/",
       "menus/",
       {"main.ans", "main.asc"},
       {"main.toml", "files.toml"},
       {"Menus Path of talisman.ini", "bbs/menus/ if it names another", "Root Menu to main"}},
      {{"--board=pcboard", "BRDM.DAT"},
       {"GEN", "MAIN"},
       "GEN/",
       "GEN/",
       {"BRDM", "BRDMG", "BRDMR"},
       {"BRDM.MNU"},
       {"1. PCBoard shows BRDM.MNU at the conference prompt"}},
      {{"--board=pcboard", "MAIN.DAT"},
       {"GEN", "MAIN"},
       "GEN/",
       "GEN/",
       {"MAIN", "MAING", "MAINR"},
       {"MAIN.MNU"},
       {"1. PCBoard's conference menu is BRDM: name the main menu's datafile BRDM.DAT\n"
        "     and its keys BRDM.KEYS, so that glymora writes BRDM.MNU"}},
      {{"--board=icyboard", "--lightbar", "BRDM.DAT"},
       {"main", "art", "conferences", "conferences/main"},
       "conferences/main/",
       "conferences/main/",
       {"brdm", "brdmg", "brdmr"},
       {"brdm.mnu"},
       {"1. Make conferences/main/brdm the users menu of the conference in\n"
        "     bbs/main/conferences.toml",
        "        users_menu = \"conferences/main/brdm\"\n", "2. A sysop is shown"}},
      // One users menu a conference, and no menu of Icy Board's leads to another.
      {{"--board=icyboard", "BRDM.DAT", "FILES.DAT"},
       {"main", "art", "conferences", "conferences/main"},
       "conferences/main/",
       "conferences/main/",
       {"brdm", "brdmg", "brdmr", "files", "filesg", "filesr"},
       {},
       {"1. Make conferences/main/brdm the users menu", "2. A sysop is shown",
        "to see brdm.\n  3. Icy Board shows a conference one users menu, and its own menus lead "
        "to no\n     other: files is shown to no caller.\n"}},
  };
  for (const BoardCase& c : cases) {
    const std::string what = c.args.front() + " " + c.args[1];
    MemoryFiles files;
    // The main menu is laid down under the name the command line asks for; a run given BRDM.DAT
    // would find no such file beside a MAIN.DAT.
    const bool brdm = std::find(c.args.begin(), c.args.end(), "BRDM.DAT") != c.args.end();
    add_menus(files, brdm ? "BRDM" : "MAIN");
    files.add_folder("bbs");
    for (const std::string& folder : c.folders) files.add_folder("bbs/" + folder);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--bbs-dir=bbs");
    const Outcome first = run_on(files, args);
    // ASSERT ends the whole test at the first case that does not run through, as the checks below
    // would have nothing to look at.
    ASSERT_EQ(first.status, 0) << what << "\n" << first.err;
    // Every file in the art's folder, the menus' or the modules', and those
    // named there.
    auto in = [](const std::string& path, const std::string& folder) {
      // Four is the length of bbs/, so the search for a further slash starts just past the folder:
      // for mods/ it starts at 9, and bbs/mods/main.js is in it while
      // bbs/mods/text/menu/glymora/main.ans is not. The guard on an empty folder matters for cases
      // without modules: the prefix would be bbs/ alone, and a file put straight into it would
      // pass.
      return !folder.empty() && path.rfind("bbs/" + folder, 0) == 0 &&
             path.find('/', folder.size() + 4) == std::string::npos;
    };
    // This way round a stray file is caught, such as one beside the datafile or in a folder of the
    // board's that the case does not name. The lists below check the other way, that the files
    // they name were written.
    for (const std::string& path : files.written)
      EXPECT_TRUE(in(path, c.art) || in(path, c.menus) || in(path, c.modules))
          << what << ": " << path;
    auto written = [&](const std::string& path) {
      return std::find(files.written.begin(), files.written.end(), path) != files.written.end();
    };
    for (const std::string& name : c.art_files)
      EXPECT_TRUE(written("bbs/" + c.art + name)) << what << ": " << name;
    for (const std::string& name : c.menu_files)
      EXPECT_TRUE(written("bbs/" + c.menus + name)) << what << ": " << name;
    for (const std::string& name : c.module_files)
      EXPECT_TRUE(written("bbs/" + c.modules + name)) << what << ": " << name;
    // From here on only the text after this heading is searched, so steps printed ahead of the
    // report would not count.
    const std::string report = after(first.out, "\nWritten into bbs/:\n");
    EXPECT_FALSE(report.empty()) << what << "\n" << first.out;
    std::string next = after(report, "\nNext:\n");
    for (const std::string& step : c.next) {
      // Each search starts past the step found before it, which holds the steps to their order and
      // makes a text listed twice need two places. The check has to come before the cut: on npos,
      // at + step.size() wraps round, a step of 5 characters giving 4, and the search would go on
      // from a wrong place.
      const size_t at = next.find(step);
      ASSERT_NE(at, std::string::npos) << what << ": " << step << "\n" << next;
      next = next.substr(at + step.size());
    }
    // The first run's files would otherwise count for the second. Their contents stay, and the
    // second run has to find them equal to what it would write.
    files.written.clear();
    const Outcome again = run_on(files, args);
    EXPECT_EQ(again.status, 0) << what;
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(files.written.empty()) << what << ": " << files.written.front();
    EXPECT_NE(again.out.find("\nNothing written into bbs/: every file there holds these menus "
                             "already.\n"),
              std::string::npos)
        << what;
  }
}

// The paths in config are relative to bbs/, and they also pick the warnings that are compared:
// only lines about one of these files are gathered, so a case without config expects none.
struct ConfigCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> folders;
  std::vector<std::pair<std::string, std::string>> config;  // the board's own files
  std::vector<std::string> steps;                           // printed, in order
  std::vector<std::string> absent;                          // not printed
  std::string warnings;                                     // with -q, once each
  std::string files_keys = {};                              // FILES.KEYS in place of add_menus's
};

// What glymora leaves to the operator in the board's own configuration is
// read where it can be: a line that is there is not asked for, one that is
// missing is printed as it goes in, and without the report (-q, -n) said
// once as a warning.
TEST(BoardFolder, LinesTheOperatorAddsAreReadFirst) {
  // menuFile names a path under /opt/enigma/, while the case's files are under bbs/. The steps
  // expected name bbs/config/menus/myboard-main.hjson, so the path has to be carried over to the
  // folder given with --bbs-dir.
  const std::string enigma_config =
      "{\n  general: {\n    menuFile: /opt/enigma/config/menus/"
      "myboard-main.hjson\n  }\n}\n";
  // Two links of the login: fullLoginSequenceSysStats goes on to fullLoginSequenceUserStats, which
  // leaves the login for mainMenu. The line to change is the one that leaves, so the step and the
  // warning have to name the second entry and not the first.
  const std::string login =
      "menus: {\n  fullLoginSequenceSysStats: {\n"
      "    next: fullLoginSequenceUserStats\n  }\n"
      "  fullLoginSequenceUserStats: {\n    art: STATUS\n"
      "    next: mainMenu\n  }\n}\n";
  const std::vector<std::string> enigma = {"core", "art", "art/general", "config", "config/menus"};
  const ConfigCase cases[] = {
      {"enigma, none there",
       {"--board=enigma", "MAIN.DAT", "FILES.DAT"},
       enigma,
       {{"config/config.hjson", enigma_config},
        {"config/menus/myboard-main.hjson",
         "{\n  includes: [\n    myboard-login.hjson // the login\n    \"old.hjson\", "
         "/* files.hjson */ ]\n}\n"},
        {"config/menus/myboard-login.hjson", login}},
       {"1. Add to the includes: [ ... ] of bbs/config/menus/myboard-main.hjson, one a\n"
        "     line:\n         main.hjson\n         files.hjson\n",
        "2. To show glymoraMain after the login, in\n"
        "     bbs/config/menus/myboard-login.hjson, fullLoginSequenceUserStats, change\n"
        "     next: mainMenu to the line below",
        "        next: glymoraMain\n"},
       {},
       "glymora: bbs/config/menus/myboard-main.hjson: warning: its includes do not name "
       "main.hjson, files.hjson: ENiGMA\xC2\xBD has no such menus until they do\n"
       "glymora: bbs/config/menus/myboard-login.hjson: warning: the login goes on to mainMenu, "
       "not to glymoraMain: next: glymoraMain in fullLoginSequenceUserStats shows it after the "
       "login\n"},
      {"enigma, all there",
       {"--board=enigma", "MAIN.DAT", "FILES.DAT"},
       enigma,
       {{"config/config.hjson", enigma_config},
        {"config/menus/myboard-main.hjson",
         "{\n  includes: [\n    myboard-login.hjson\n    main.hjson, files.hjson\n  ]\n}\n"},
        {"config/menus/myboard-login.hjson",
         login.substr(0, login.rfind("mainMenu")) + "glymoraMain\n  }\n}\n"}},
       {"1. Restart ENiGMA\xC2\xBD: a menu it already holds"},
       {"includes", "next: glymoraMain"},
       ""},
      {"synchronet, the shell there",
       {"--board=synchronet", "MAIN.DAT", "FILES.DAT"},
       {"ctrl", "exec", "text"},
       {{"ctrl/main.ini", "[shell:DEFAULT]\n\tname=Classic\n[shell:main]\n\tname=Ours\n"}},
       {"1. Choose MAIN as the command shell of new users"},
       {"Add the command shell"},
       ""},
      {"synchronet, the shell missing",
       {"--board=synchronet", "MAIN.DAT", "FILES.DAT"},
       {"ctrl", "exec", "text"},
       {{"ctrl/main.ini", "[shell:DEFAULT]\n\tname=Classic\n"}},
       {"1. Add the command shell MAIN", "[shell:MAIN]\n", "2. Choose MAIN"},
       {"[shell:FILES]"},
       "glymora: bbs/ctrl/main.ini: warning: it has no command shell MAIN: add [shell:MAIN] with "
       "name=Main Menu (or in SCFG, Command Shells), so that Synchronet runs mods/main.js\n"},
      {"icyboard, another users menu",
       {"--board=icyboard", "BRDM.DAT"},
       {"main", "art", "conferences", "conferences/main"},
       {{"main/conferences.toml", "[[conferences]]\nusers_menu = \"conferences/main/old\"\n"}},
       {"users_menu = \"conferences/main/brdm\"\n"},
       {},
       "glymora: bbs/main/conferences.toml: warning: the conference's users menu is "
       "conferences/main/old: users_menu = \"conferences/main/brdm\" shows this one\n"},
      {"icyboard, the new board's own menu there",
       {"--board=icyboard", "BRDM.DAT"},
       {"main", "art", "conferences", "conferences/main"},
       {{"main/conferences.toml", "[[conferences]]\nusers_menu = \"conferences/main/brdm\"\n"},
        {"conferences/main/brdm.pcb", "the board's own\r\n"}},
       {"1. Move bbs/conferences/main/brdm.pcb away: Icy Board shows it in place of\n"
        "     brdm to callers without graphics.\n",
        "2. A sysop is shown"},
       {"users_menu"},
       "glymora: bbs/conferences/main/brdm.pcb: warning: Icy Board shows it in place of brdm to "
       "callers without graphics: move it away\n"},
      {"wwiv, its stock menu stays",
       {"--board=wwiv", "MAIN.DAT"},
       {"data", "gfiles", "menus", "menus/wwiv"},
       {{"menus/wwiv/main.mnu.json", "{ \"stock\": true }\n"}},
       {"1. bbs/menus/wwiv/main.mnu.json stays as it was; compare\n"
        "     bbs/menus/wwiv/main.mnu.json.new, and to take glymora's: mv\n"
        "     bbs/menus/wwiv/main.mnu.json.new bbs/menus/wwiv/main.mnu.json\n",
        "2. WWIV shows main first"},
       {},
       ""},
      // A door runs the chain of its code's description, in any case; a
      // description inside another string is none.
      {"wwiv, no chains",
       {"--board=wwiv", "MAIN.DAT", "FILES.DAT"},
       {"data", "gfiles", "menus", "menus/wwiv"},
       {},
       {"1. No chain has the description TradeWar: WWIV runs the chain whose",
        "\n         cd bbs/ && ./bbs --sysop_cmd=c\n", "2. WWIV shows main first"},
       {},
       "",
       "D door TradeWar\nQ back\n"},
      {"wwiv, the door's chain missing",
       {"--board=wwiv", "MAIN.DAT", "FILES.DAT"},
       {"data", "gfiles", "menus", "menus/wwiv"},
       {{"data/chains.json",
         "{\"chains\": [{\"filename\": \"\\\"description\\\": \\\"TradeWar\\\"\", "
         "\"description\": \"LORD\"}]}"}},
       {"1. No chain has the description TradeWar"},
       {},
       "glymora: bbs/data/chains.json: warning: no chain has the description TradeWar: WWIV runs "
       "nothing for those doors' keys until one has (cd bbs/ && ./bbs --sysop_cmd=c opens its "
       "chain editor)\n",
       "D door TradeWar\nQ back\n"},
      {"wwiv, the door's chain there",
       {"--board=wwiv", "MAIN.DAT", "FILES.DAT"},
       {"data", "gfiles", "menus", "menus/wwiv"},
       {{"data/chains.json", "{\"chains\": [\n  { \"description\" : \"trade\\u0057ar\" }\n]}\n"}},
       {"1. WWIV shows main first"},
       {"chain"},
       "",
       "D door TradeWar\nQ back\n"},
      {"wwiv, the chains in the older chains.dat",
       {"--board=wwiv", "MAIN.DAT", "FILES.DAT"},
       {"data", "gfiles", "menus", "menus/wwiv"},
       {{"data/chains.dat", "LORD"}},
       {"1. WWIV runs the chain whose description is a door's code: give chains the\n"
        "     descriptions TradeWar."},
       {},
       "",
       "D door TradeWar\nQ back\n"},
  };
  for (const ConfigCase& c : cases) {
    MemoryFiles files;
    // The cases with BRDM name its datafile last, so back() is enough to tell which main menu to
    // lay down.
    add_menus(files, c.args.back() == "BRDM.DAT" ? "BRDM" : "MAIN");
    // Takes the place of the FILES.KEYS just added: the door cases bind D to a door there, so the
    // door is met in the second menu and not in the main one.
    if (!c.files_keys.empty()) files.add_file("FILES.KEYS", c.files_keys);
    files.add_folder("bbs");
    for (const std::string& folder : c.folders) files.add_folder("bbs/" + folder);
    for (const auto& [path, bytes] : c.config) files.add_file("bbs/" + path, bytes);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--bbs-dir=bbs");
    const Outcome made = run_on(files, args);
    // The status is only held to 3 or less; a refused run, which ends with 2, would print no steps
    // and fail in the search below.
    EXPECT_LE(made.status, 3) << c.name << "\n" << made.err;
    std::string next = after(made.out, "\nNext:\n");
    for (const std::string& step : c.steps) {
      const size_t at = next.find(step);
      ASSERT_NE(at, std::string::npos) << c.name << ": " << step << "\n" << made.out;
      next = next.substr(at + step.size());
    }
    // By now next has been cut at each step found, so the whole part after the heading is taken
    // again: a text that must not appear could stand before the last step.
    for (const std::string& text : c.absent)
      EXPECT_EQ(after(made.out, "\nNext:\n").find(text), std::string::npos) << c.name;
    // Both modes run on the files the first run left, and one at a time: the option is put in
    // front and taken out again at the end of the round, so -n does not run together with -q.
    for (const char* mode : {"-q", "-n"}) {
      args.insert(args.begin(), mode);
      const Outcome quiet = run_on(files, args);
      EXPECT_EQ(quiet.out, "") << c.name << " " << mode;
      std::string said;  // the warnings about the board's own files
      // Cuts err into lines that keep their newline: two lines of 10 characters each, newline
      // included, are taken at 0 and 10, and the loop ends at 20. It counts on the last line
      // ending in a newline too, since the next start comes from end.
      for (size_t at = 0, end; at < quiet.err.size(); at = end + 1) {
        end = quiet.err.find('\n', at);
        const std::string line = quiet.err.substr(at, end + 1 - at);
        // A line counts when it gives one of the case's own configuration files as the place of a
        // warning. A warning about a key is of a definition, which can bear the same path, as
        // WWIV's main.mnu.json does, and is left out.
        for (const auto& config : c.config)
          if (line.rfind("glymora: bbs/" + config.first + ": warning: ", 0) == 0 &&
              line.find(": warning: key '") == std::string::npos)  // -n's, of a definition
            said += line;
      }
      // The whole text is compared, so a warning said twice, in another order or not at all fails,
      // and an empty string means that no such line may appear.
      EXPECT_EQ(said, c.warnings) << c.name << " " << mode;
      args.erase(args.begin());
    }
  }
}

// Complete for ENiGMA½, so that --theme=dark is refused for the theme's folder and not for the
// installation.
const std::vector<std::string> kEnigmaFolders = {"core", "art", "art/general", "config",
                                                 "config/menus"};

// A folder that is not the board's installation is refused before anything
// is written, naming what it lacks; so is a line that would put the files
// elsewhere, or name a theme that cannot be.
TEST(BoardFolder, RefusedNamingWhatIsMissing) {
  // Joined to the cases where the command line itself is refused, which show the usage as well;
  // cases refused for what the folder holds expect just their one line.
  const std::string usage = "\nUsage: glymora [OPTION]... DATAFILE...\n";
  // The folders single out the refusal that is meant. Mystic with data and text lacks one folder
  // of each of its two layouts, so both are named; with menus as well it is found as 1.10 and
  // refused only for its theme.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> folders;
    std::string err;  // its first line
  } cases[] = {
      {{"--board=synchronet"},
       {"ctrl"},
       "glymora: bbs: not a Synchronet installation: exec/ and text/ are missing\n"},
      {{"--board=mystic"},
       {"data", "text"},
       "glymora: bbs: not a Mystic installation: themes/ is missing for 1.12 A44 and later; "
       "menus/ is missing for 1.10\n"},
      {{"--board=enigma", "--theme=dark"},
       kEnigmaFolders,
       "glymora: bbs: art/themes/dark/ is missing: ENiGMA\xC2\xBD has no theme dark there\n"},
      {{"--board=mystic", "--theme=dark"},
       {"data", "text", "menus"},
       "glymora: bbs: Mystic 1.10 keeps a theme's folders where its configuration says, not "
       "under bbs: write them with -o DIR\n"},
      {{"--board=wwiv", "--bbs-dir=none"}, {}, "glymora: none: No such file or directory\n"},
      {{"--board=wwiv", "--bbs-dir=MAIN.KEYS"}, {}, "glymora: MAIN.KEYS: Not a directory\n"},
      {{},
       {},
       "glymora: --bbs-dir goes with --board NAME: the board says where in its folder "
       "each file goes" +
           usage},
      {{"--board=wwiv", "-o", "bbs"},
       {},
       "glymora: --bbs-dir and -o cannot go together: --bbs-dir puts each file where wwiv "
       "reads it, -o all of them into one folder" +
           usage},
      {{"--board=wwiv", "--png"},
       {},
       "glymora: --png cannot go with --bbs-dir: wwiv shows no pictures; make them with -o DIR "
       "or beside the datafile" +
           usage},
      {{"--board=synchronet", "--theme=dark"},
       {},
       "glymora: --theme cannot go with --board synchronet: Synchronet keeps its files in one "
       "place, whatever the theme" +
           usage},
      {{"--board=wwiv", "--theme=../wwiv"},
       {},
       "glymora: --theme takes the name of a theme's folder, and '../wwiv' is none" + usage},
      {{"--board=wwiv", "--bbs-dir="},
       {},
       "glymora: option '--bbs-dir' needs a folder, and '' "
       "names none" +
           usage},
  };
  for (const auto& c : cases) {
    MemoryFiles files;
    add_menus(files);
    files.add_folder("bbs");
    for (const std::string& folder : c.folders) files.add_folder("bbs/" + folder);
    std::vector<std::string> args = c.args;
    // A case that brings its own --bbs-dir keeps it, the empty one too, since the option's prefix
    // is looked for and not its value. The others get bbs, also the case without --board, whose
    // error is about the one option lacking the other.
    if (std::none_of(args.begin(), args.end(),
                     [](const std::string& a) { return a.rfind("--bbs-dir", 0) == 0; }))
      args.insert(args.begin(), "--bbs-dir=bbs");
    // The datafile goes last, so that an option with its value apart, as in -o bbs, is complete
    // before it.
    args.push_back("MAIN.DAT");
    const Outcome refused = run_on(files, args);
    EXPECT_EQ(refused.status, 2) << c.err;
    EXPECT_EQ(refused.out, "") << c.err;
    // Just the start is compared, so the rest of the usage can change freely. An err shorter than
    // the text expected is taken whole by substr and compares unequal.
    EXPECT_EQ(refused.err.substr(0, c.err.size()), c.err);
    EXPECT_TRUE(files.written.empty()) << c.err;
  }
  // --theme alone names no folder.
  MemoryFiles files;
  // Kept out of the table, whose loop would add --bbs-dir=bbs to a command line without one.
  add_menus(files);
  EXPECT_EQ(run_on(files, {"--theme=dark", "MAIN.DAT"})
                .err.rfind("glymora: --theme goes with --bbs-dir\n", 0),
            0u);
}

// The board's folders for the menu are made where they are missing, and
// locked, the art's first; one that cannot be made fails the menu before
// a file is written.
TEST(BoardFolder, FoldersMadeAndLockedOrTheMenuFails) {
  using support::FileCall;
  MemoryFiles memory;
  add_menus(memory);
  // These are the folders a Synchronet installation is told by. mods/ is not there, so the run has
  // to make it and the folders under it.
  for (const char* folder : {"bbs", "bbs/ctrl", "bbs/exec", "bbs/text"}) memory.add_folder(folder);
  support::FaultyFiles files(memory);
  // mods/ is the first folder to be made, so its failure stops the run before those under it. The
  // second run uses the same files and has to get past this call, so the fault must not outlast
  // the first run.
  files.fail(FileCall::make_folder, EACCES, "mods/");
  const Outcome failed = run_on(files, {"-q", "--board=synchronet", "--bbs-dir=bbs", "MAIN.DAT"});
  EXPECT_EQ(failed.status, 2);
  // The failure is printed to standard output even with -q, and its reason goes to standard error.
  EXPECT_EQ(failed.out, "\nCannot create output folder bbs/mods/\n");
  EXPECT_NE(failed.err.find("glymora: bbs/mods/: Permission denied\n"), std::string::npos);
  EXPECT_TRUE(memory.written.empty());

  // Drops the calls of the failed run, which tried bbs/mods/ already and would put it into the
  // list twice.
  files.calls.clear();
  ASSERT_EQ(run_on(files, {"-q", "--board=synchronet", "--bbs-dir=bbs", "MAIN.DAT"}).status, 0);
  std::vector<std::string> made, locked;
  // The calls are read in the order they were logged, so each list shows the order within its
  // kind, though not how making and locking follow each other.
  for (const auto& [call, path] : files.calls) {
    if (call == FileCall::make_folder) made.push_back(path);
    if (call == FileCall::lock_file) locked.push_back(path);
  }
  // The art's path taken slash by slash. The definitions go into bbs/mods/, which is there by
  // then, so it is not made a second time.
  EXPECT_EQ(made, (std::vector<std::string>{"bbs/mods/", "bbs/mods/text/", "bbs/mods/text/menu/",
                                            "bbs/mods/text/menu/glymora/"}));
  // One lock for each folder written into, the art's before the menus'. The folders between, such
  // as bbs/mods/text/, get no files and no lock.
  EXPECT_EQ(locked, (std::vector<std::string>{"bbs/mods/text/menu/glymora/.glymora.lock",
                                              "bbs/mods/.glymora.lock"}));
}

}  // namespace
}  // namespace glymora
