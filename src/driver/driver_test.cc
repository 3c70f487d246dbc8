#include "driver/driver.h"

#include <gtest/gtest.h>

#include "support/menu.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <tuple>
#include <vector>

#include "charset/cp437.h"
#include "support/doubles.h"
#include "support/run.h"

namespace glymora {
namespace {

using support::MemoryFiles;
using support::ScratchDir;

// One run in this process, on files in memory; standard output is not a
// terminal and standard input is at its end, as for the binary in a pipe.
support::Run run_on(MemoryFiles& files, const std::vector<std::string>& args,
                    const Environment& env = {}) {
  support::RecordingTerminal terminal;
  terminal.env = env;
  const int status = run(args, terminal, files);
  EXPECT_EQ(terminal.keys_waited, 0);
  return {status, terminal.output, terminal.errors};
}

bool exists(const MemoryFiles& files, const std::string& path) {
  return files.contents(path).has_value();
}

const std::string kBanner = "glymora " GLYMORA_VERSION
                            " - menu maker for bulletin boards, from the Glymora project\n"
                            "\n         This utility will create menus for"
                            "\n          Computer Bulletin Board Services.\n"
                            "\n       Makes RIP, ANSI and ASCII (TXT) screens.\n";

TEST(Driver, NoArgumentPrintsUsage) {
  MemoryFiles files;
  auto run = run_on(files, {});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, kBanner +
                         "\n------------------------------------------------\n"
                         "\nUsage:  GLYMORA datafile\n"
                         "\nPlease read the documentation file GLYMORA.DOC\n"
                         "\n------------------------------------------------\n\n");
  EXPECT_EQ(run.err, "");
}

TEST(Driver, HelpAndVersionWhereverTheyStand) {
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  auto version = run_on(files, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "glymora " GLYMORA_VERSION "\n");
  for (const auto& args :
       {std::vector<std::string>{"--help"}, {"MAIN.DAT", "-h"}, {"--help", "extra"}}) {
    auto help = run_on(files, args);
    EXPECT_EQ(help.status, 0) << args[0];
    // The synopsis and the options only: no banner, no old usage block.
    EXPECT_EQ(help.out.rfind("glymora [OPTION]... DATAFILE...\n\n", 0), 0u) << help.out;
    EXPECT_EQ(help.out.find("GLYMORA datafile"), std::string::npos);
    EXPECT_NE(help.out.find("Exit codes: 0 the menus were written; 1"), std::string::npos);
    EXPECT_NE(help.out.find("glymora -q *.DAT"), std::string::npos);
    EXPECT_NE(help.out.find("glymora --watch MAIN.DAT"), std::string::npos);
    EXPECT_FALSE(exists(files, "MAIN.RIP"));
  }
}

// Keys that do not end a watch print its status once for each run, not
// again at every key; -q leaves the closing banner out too.
TEST(Driver, WatchWithoutATerminal) {
  for (bool quiet : {false, true}) {
    MemoryFiles files;
    files.watchable = true;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    support::RecordingTerminal terminal;
    terminal.keys = "xyq";
    std::vector<std::string> args = {"--watch", "MAIN.DAT"};
    if (quiet) args.insert(args.begin(), "-q");
    EXPECT_EQ(run(args, terminal, files), 0);
    size_t stated = 0;
    for (size_t at = terminal.output.find("Watching: q ends."); at != std::string::npos;
         at = terminal.output.find("Watching: q ends.", at + 1))
      ++stated;
    EXPECT_EQ(stated, 1u) << terminal.output;
    EXPECT_EQ(terminal.output.find("Thank you for using glymora.") == std::string::npos, quiet);
  }
}

// The first and last lines of a text that are not empty.
std::pair<std::string, std::string> first_and_last(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = std::min(text.find('\n', at), text.size());
    if (end > at) lines.push_back(text.substr(at, end - at));
  }
  if (lines.empty()) return {};
  return {lines.front(), lines.back()};
}

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> written;  // every output file the run leaves
  std::string first, last;           // of standard output, empty lines left out
  std::string err;
};

const std::string kTryHelp =
    "Usage: glymora [OPTION]... DATAFILE...\nTry 'glymora --help' for more information.\n";
const std::string kBannerLine =
    "glymora " GLYMORA_VERSION " - menu maker for bulletin boards, from the Glymora project";
const std::string kLastLine = "Thank you for using glymora.";
const std::string kWideError = " ** ERROR **  Required menu width exceeds display width";
// Among several datafiles the refusal names its own.
const std::string kWideErrorOfWide =
    " ** ERROR **  WIDE.DAT: Required menu width exceeds display width";
const std::string kWideWarning =
    "glymora: WIDE.DAT: longest label 8 (line 4) + longest description 20 (line 5) = 28 "
    "characters; 59 fit in one "
    "column (at most 4 choices), 27 in two: shorten by 1, or use --layout=large, which holds "
    "this menu\n";

TEST(Driver, CommandLines) {
  const CommandCase cases[] = {
      {"one datafile",
       {"MAIN.DAT"},
       0,
       {"MAIN.RIP", "MAIN.ANS", "MAIN.TXT"},
       kBannerLine,
       kLastLine,
       ""},
      {"-- before a name with a dash",
       {"--", "-odd.dat"},
       0,
       {"-odd.RIP", "-odd.ANS", "-odd.TXT"},
       kBannerLine,
       kLastLine,
       ""},
      {"unknown short option",
       {"-x", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: unknown option '-x'\n" + kTryHelp},
      {"unknown long option",
       {"MAIN.DAT", "--frobnicate"},
       2,
       {},
       "",
       "",
       "glymora: unknown option '--frobnicate'\n" + kTryHelp},
      // Found by the options fuzzer: an option's bytes stay on one line.
      {"unknown option holding a line feed and an escape",
       {"--x\n\x1b[2J", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: unknown option '--x\\n\\x1B[2J'\n" + kTryHelp},
      {"missing argument",
       {"MAIN.DAT", "-o"},
       2,
       {},
       "",
       "",
       "glymora: option '-o' needs an argument\n" + kTryHelp},
      {"quiet", {"-q", "MAIN.DAT"}, 0, {"MAIN.RIP", "MAIN.ANS", "MAIN.TXT"}, "", "", ""},
      {"quiet refusal: the reason only",
       {"--quiet", "WIDE.DAT"},
       1,
       {},
       kWideError,
       kWideError,
       kWideWarning},
      {"check writes nothing", {"-n", "MAIN.DAT"}, 0, {}, "", "", ""},
      {"check, bundled, of a refused menu",
       {"-qn", "MAIN.DAT", "WIDE.DAT"},
       1,
       {},
       kWideErrorOfWide,
       kWideErrorOfWide,
       kWideWarning},
      {"output folder",
       {"-o", "out", "MAIN.DAT"},
       0,
       {"out/MAIN.RIP", "out/MAIN.ANS", "out/MAIN.TXT"},
       kBannerLine,
       kLastLine,
       ""},
      {"output folder, name from the datafile's base",
       {"--output-dir=out", "sub/MAIN.DAT"},
       0,
       {"out/MAIN.RIP", "out/MAIN.ANS", "out/MAIN.TXT"},
       kBannerLine,
       kLastLine,
       ""},
      {"output folder missing",
       {"-o", "nowhere", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: nowhere: No such file or directory\n"},
      {"output folder is a file",
       {"-o", "MAIN.DAT", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: MAIN.DAT: Not a directory\n"},
      {"two datafiles, one missing",
       {"MAIN.DAT", "NONE.DAT"},
       2,
       {"MAIN.RIP", "MAIN.ANS", "MAIN.TXT"},
       kBannerLine,
       kLastLine,
       "glymora: NONE.DAT: No such file or directory\n"},
      {"two datafiles, the first refused",
       {"WIDE.DAT", "MAIN.DAT"},
       1,
       {"MAIN.RIP", "MAIN.ANS", "MAIN.TXT"},
       kBannerLine,
       kLastLine,
       kWideWarning},
      {"narrow layout: the 40-column screens beside",
       {"-q", "--layout=narrow", "MAIN.DAT"},
       0,
       {"MAIN.RIP", "MAIN.ANS", "MAIN.TXT", "MAIN.40.ANS", "MAIN.40.TXT"},
       "",
       "",
       ""},
      {"narrow layout for WWIV: its 40- and 80-column names, and its menu definition",
       {"-q", "--layout=narrow", "--board=wwiv", "MAIN.DAT"},
       0,
       {"main.ans", "main.msg", "main.40.ans", "main.40.msg", "main.80.ans", "main.80.msg",
        "main.mnu.json", "notset.msg"},
       "",
       "",
       "glymora: MAIN.KEYS: warning: there is none, so every choice of the menu gets a "
       "placeholder that says it is not set up yet\n"
       "glymora: main.mnu.json: warning: the placeholder shows gfiles/notset: no menu set folder "
       "was named with -o, so the notset.msg written here is not where WWIV looks\n"},
      {"narrow layout for a package without 40-column names",
       {"--layout=narrow", "--board=mystic", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: --layout=narrow cannot go with --board mystic: glymora knows no names mystic "
       "looks up for 40-column screens\n" +
           kTryHelp},
      {"narrow layout, a label too wide for 40 columns",
       {"-q", "--layout=narrow", "LONG.DAT"},
       1,
       {},
       " ** ERROR **  Label too wide for the 40-column screens",
       " ** ERROR **  Label too wide for the 40-column screens",
       "glymora: LONG.DAT: longest label 40 (line 4) does not fit the 40-column screens, which "
       "hold labels of up to 32 characters: shorten by 8\n"},
      {"unknown layout",
       {"--layout=huge", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: unknown layout 'huge'; the layouts are classic, large and narrow\n" + kTryHelp},
      {"watch takes one datafile",
       {"-w", "MAIN.DAT", "WIDE.DAT"},
       2,
       {},
       "",
       "",
       "glymora: --watch takes one datafile\n" + kTryHelp},
      {"options after the datafile, as GNU tools take them",
       {"MAIN.DAT", "-q"},
       0,
       {"MAIN.RIP", "MAIN.ANS", "MAIN.TXT"},
       "",
       "",
       ""},
      {"a board's name in any case",
       {"-q", "--board", "Synchronet", "MAIN.DAT"},
       0,
       {"main.rip", "main.ans", "main.asc", "main.js"},
       "",
       "",
       "glymora: MAIN.KEYS: warning: there is none, so every choice of the menu gets a "
       "placeholder that says it is not set up yet\n"},
      {"an empty output folder's name",
       {"-o", "", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: option '-o' needs a folder, and '' names none\n" + kTryHelp},
      {"--board=list with datafiles",
       {"--board=list", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: --board=list takes no datafiles\n" + kTryHelp},
      {"two datafiles for the same outputs: the second refused",
       {"-q", "-o", "out", "MAIN.DAT", "sub/MAIN.DAT"},
       2,
       {"out/MAIN.RIP", "out/MAIN.ANS", "out/MAIN.TXT"},
       "Output file out/MAIN.RIP is also an output of MAIN.DAT",
       "Output file out/MAIN.RIP is also an output of MAIN.DAT",
       ""},
      {"two datafiles whose outputs are one file by a link",
       {"-q", "MAIN.DAT", "sub/MAIN.DAT"},
       2,
       {"MAIN.RIP", "MAIN.ANS", "MAIN.TXT"},
       "Output file sub/MAIN.RIP is also an output of MAIN.DAT",
       "Output file sub/MAIN.RIP is also an output of MAIN.DAT",
       ""},
      {"two datafiles whose board names are the same",
       {"-q", "--board", "synchronet", "MAIN.DAT", "main.dat"},
       2,
       {"main.rip", "main.ans", "main.asc", "main.js"},
       "Output file main.rip is also an output of MAIN.DAT",
       "Output file main.rip is also an output of MAIN.DAT",
       "glymora: MAIN.KEYS: warning: there is none, so every choice of the menu gets a "
       "placeholder that says it is not set up yet\n"},
  };
  std::string wide = "1\nWide\n";
  for (char k : std::string("ABCDE"))
    wide += std::string("(") + k + ")\n" + k + "bcdefgh\n" + std::string(20, 'd') + "\n";
  for (const CommandCase& c : cases) {
    MemoryFiles files;
    files.add_folder("out");
    files.add_folder("sub");
    for (const char* name : {"MAIN.DAT", "-odd.dat", "sub/MAIN.DAT", "main.dat"})
      files.add_file(name, support::kWorkedExample);
    files.add_file("WIDE.DAT", wide);
    files.add_file("LONG.DAT", "1\nLong\n(L)\n" + std::string(40, 'L') + "\nd\n");
    files.add_link("sub/MAIN.RIP", "../MAIN.RIP");
    auto run = run_on(files, c.args);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    auto [first, last] = first_and_last(run.out);
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
    std::vector<std::string> written;
    for (const auto& [name, bytes] : files.all_files())
      if (name.find(".DAT") == std::string::npos && name != "-odd.dat" && name != "main.dat")
        written.push_back(name);
    std::vector<std::string> expected = c.written;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected) << c.name;
  }
}

TEST(Driver, SeveralDatafilesEachWithItsOwnMessages) {
  MemoryFiles files;
  files.add_file("A.DAT", support::kWorkedExample);
  files.add_file("B.DAT", support::kWorkedExample);
  auto run = run_on(files, {"A.DAT", "NONE.DAT", "B.DAT"});
  EXPECT_EQ(run.status, 2);
  const std::string prompt = "Press any key to continue...";
  // The start banner once, the prompt after each datafile, the closing banner once.
  EXPECT_EQ(run.out, kBanner + prompt + "\nCannot open input datafile NONE.DAT\n" + prompt +
                         prompt + run.out.substr(run.out.rfind(prompt) + prompt.size()));
  EXPECT_EQ(run.out.find(kBannerLine, 1), std::string::npos);
  EXPECT_TRUE(exists(files, "A.RIP"));
  EXPECT_TRUE(exists(files, "B.TXT"));
  EXPECT_EQ(files.opened, (std::vector<std::string>{"A.DAT", "B.DAT"}));
}

TEST(Driver, DatafileThatCannotBeOpenedOrRead) {
  MemoryFiles files;
  auto missing = run_on(files, {"NONE.DAT"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, kBanner + "\nCannot open input datafile NONE.DAT\n");

  files.add_folder("MENU.D");
  auto directory = run_on(files, {"MENU.D"});
  EXPECT_EQ(directory.status, 2);
  EXPECT_EQ(directory.out, kBanner + "\nCannot read input datafile MENU.D\n");
  EXPECT_EQ(directory.err, "glymora: MENU.D: Is a directory\n");
  EXPECT_TRUE(files.written.empty());
}

TEST(Driver, NeverWritesOverTheDatafile) {
  MemoryFiles files;
  files.add_file("MAIN.TXT", support::kWorkedExample);
  auto run = run_on(files, {"MAIN.TXT"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, kBanner + "\nOutput file MAIN.TXT would replace the input datafile\n");
  EXPECT_TRUE(files.written.empty());

  // Through a link the datafile is still recognised, and RIP is named first.
  files.add_link("LINK.RIP", "MAIN.TXT");
  auto linked = run_on(files, {"LINK.RIP"});
  EXPECT_EQ(linked.status, 2);
  EXPECT_EQ(linked.out, kBanner + "\nOutput file LINK.RIP would replace the input datafile\n");
  EXPECT_TRUE(files.written.empty());
}

std::string dashes() { return std::string(79, '-'); }

TEST(Driver, TooManyButtonsRefusedWithPreview) {
  MemoryFiles files;
  std::string data = "1\nMain\n";
  for (int k = 0; k < 17; ++k) data += "(A)\nAbc\nd\n";
  files.add_file("BIG.DAT", data);
  files.add_file("BIG.TXT", "earlier");
  auto run = run_on(files, {"BIG.DAT"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, kBanner + "\n" + dashes() + "\n\n" + std::string(38, ' ') + "Main\n" +
                         dashes() + "\n" +
                         "\n\n ** ERROR **  Too many buttons to fit on screen\n\n");
  EXPECT_TRUE(files.written.empty());
  EXPECT_EQ(files.contents("BIG.TXT"), "earlier");
}

TEST(Driver, TooWideRefusedWithPreview) {
  MemoryFiles files;
  // Five items, label width 8, description width 20: too wide for two columns.
  std::string data = "1\nWide\n";
  for (char k : std::string("ABCDE"))
    data += std::string("(") + k + ")\n" + k + "bcdefgh\n" + std::string(20, 'd') + "\n";
  files.add_file("WIDE.DAT", data);
  auto run = run_on(files, {"WIDE.DAT"});
  EXPECT_EQ(run.status, 1);
  std::string screen = run.out.substr(kBanner.size());
  // Screen rows from 0: empty, dashes, empty, title, dashes, empty, three rows,
  // two empty rows, the error.
  std::vector<std::string> rows;
  for (size_t at = 0, next; at <= screen.size(); at = next + 1) {
    next = screen.find('\n', at);
    if (next == std::string::npos) next = screen.size();
    rows.push_back(screen.substr(at, next - at));
  }
  ASSERT_GE(rows.size(), 12u);
  EXPECT_EQ(rows[6].substr(0, 14), "  (A)bcdefgh  ");
  EXPECT_EQ(rows[8], "  (E)bcdefgh    " + std::string(20, 'd') + std::string(7, ' '));
  EXPECT_EQ(rows[9], "");
  EXPECT_EQ(rows[10], "");
  EXPECT_EQ(rows[11], " ** ERROR **  Required menu width exceeds display width");
  EXPECT_TRUE(files.written.empty());
}

TEST(Driver, WritesOutputsBesideTheDatafile) {
  MemoryFiles files;
  files.add_folder("menus.d");
  files.add_file("menus.d/MAIN.DAT", support::kWorkedExample);
  auto run = run_on(files, {"menus.d/MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(files.written,
            (std::vector<std::string>{"menus.d/MAIN.RIP", "menus.d/MAIN.TXT", "menus.d/MAIN.ANS"}));
  EXPECT_EQ(run.out.substr(kBanner.size()),
            "Press any key to continue...\n" +
                std::string("glymora " GLYMORA_VERSION
                            " - RIP, ANSI and ASCII menus for bulletin boards\n"
                            "Made by the Glymora project.\n"
                            "\n"
                            "The manual is GLYMORA.DOC, beside the examples in share/doc/glymora,\n"
                            "and the manual page: man glymora\n"
                            "Thank you for using glymora.\n"));
}

// Each package gets the names it looks up and only the files it shows,
// with the bytes of the default names.
TEST(Boards, NamesFilesAndBytes) {
  // Beside the art, the package's menu definition and, for a key with no
  // action, the placeholder's own file.
  const std::tuple<const char*, std::map<std::string, std::string>, std::vector<std::string>>
      cases[] = {
          {"synchronet",
           {{"main.rip", "MAIN.RIP"}, {"main.ans", "MAIN.ANS"}, {"main.asc", "MAIN.TXT"}},
           {"main.js"}},
          {"mystic", {{"main.ans", "MAIN.ANS"}, {"main.asc", "MAIN.TXT"}}, {"main.mnu"}},
          {"wwiv",
           {{"main.ans", "MAIN.ANS"}, {"main.msg", "MAIN.TXT"}},
           {"main.mnu.json", "notset.msg"}},
          {"enigma", {{"main.ans", "MAIN.ANS"}}, {"main.hjson", "notset.asc"}},
          {"pcboard",
           {{"MAINR", "MAIN.RIP"}, {"MAING", "MAIN.ANS"}, {"MAIN", "MAIN.TXT"}},
           {"MAIN.MNU", "NOTSET"}},
          {"icyboard", {{"mainr", "MAIN.RIP"}, {"maing", "MAIN.ANS"}, {"main", "MAIN.TXT"}}, {}},
          {"talisman",
           {{"main.ans", "MAIN.ANS"}, {"main.asc", "MAIN.TXT"}},
           {"main.toml", "notset.toml"}},
      };
  MemoryFiles plain;
  plain.add_file("Main.dat", support::kWorkedExample);
  ASSERT_EQ(run_on(plain, {"-q", "Main.dat"}).status, 0);
  std::map<std::string, std::string> bytes;
  for (const char* name : {"MAIN.RIP", "MAIN.ANS", "MAIN.TXT"})
    bytes[name] = plain.contents(std::string("Main") + (name + 4)).value_or("");
  for (const auto& [board, expected, definitions] : cases) {
    MemoryFiles files;
    files.add_folder("out");
    files.add_file("Main.dat", support::kWorkedExample);
    auto run = run_on(files, {"-q", "--no-hotspots", "--board", board, "-o", "out", "Main.dat"});
    EXPECT_EQ(run.status, 0) << board << run.err;
    std::map<std::string, std::string> wanted = {{"Main.dat", support::kWorkedExample}};
    // The RIP script ends by setting a text window for the board's prompt.
    std::string rip = bytes.at("MAIN.RIP");
    rip.insert(rip.rfind("\r\n!|#|#|#"), "\r\n!|w000T271610");
    for (const auto& [name, like] : expected)
      wanted["out/" + name] = like == std::string("MAIN.RIP") ? rip : bytes.at(like);
    std::map<std::string, std::string> all = files.all_files();
    for (const std::string& name : definitions)
      EXPECT_EQ(all.erase("out/" + name), 1u) << board << " " << name;
    EXPECT_EQ(all, wanted) << board;
  }
  // Synchronet's screen has clickable labels unless --no-hotspots.
  {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    ASSERT_EQ(run_on(files, {"-q", "--board=synchronet", "MAIN.DAT"}).status, 0);
    EXPECT_NE(files.contents("main.ans").value_or("").find("@`iles`F@"), std::string::npos);
  }
  // ENiGMA½ takes the UTF-8 screen under its own extension.
  {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    ASSERT_EQ(run_on(files, {"-q", "--utf8", "--board=enigma", "MAIN.DAT"}).status, 0);
    EXPECT_EQ(files.contents("main.utf8ans"), cp437_to_utf8(bytes.at("MAIN.ANS")));
  }
  // Beside the datafile, and refused like any other menu.
  MemoryFiles files;
  files.add_file(
      "MAIN.DAT", std::string("1\nT\n") + [] {
        std::string many;
        for (char k = 'A'; k < 'A' + 17; ++k) many += std::string("(") + k + ")\n" + k + "\nd\n";
        return many;
      }());
  EXPECT_EQ(run_on(files, {"-q", "-b", "synchronet", "MAIN.DAT"}).status, 1);
  EXPECT_TRUE(files.written.empty());
}

// Icy Board's letters are its own at the conference prompt, where the art
// is shown as a display file; its own menu (--lightbar) takes them first.
TEST(Boards, OwnKeysOnlyWhereTheBoardReadsThem) {
  for (bool lightbar : {false, true}) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", "15\nMain\n(M)\nMessages\nd\n");
    std::vector<std::string> args = {"-q", "--board=icyboard", "MAIN.DAT"};
    if (lightbar) args.insert(args.begin(), "--lightbar");
    const auto run = run_on(files, args);
    EXPECT_EQ(run.err.find("hotkey 'M' is graphics mode") == std::string::npos, lightbar)
        << run.err;
  }
}

TEST(Boards, ListAndUsageErrors) {
  MemoryFiles files;
  auto list = run_on(files, {"--board=list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(
      list.out.rfind("synchronet  main.rip main.ans main.asc in mods/text/menu/glymora/\n", 0), 0u);
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 7);
  auto unknown = run_on(files, {"--board=renegade", "MAIN.DAT"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err,
            "glymora: unknown board 'renegade'; glymora --board=list names them\n" + kTryHelp);
  auto wwiv = run_on(files, {"--sauce", "--board", "wwiv", "MAIN.DAT"});
  EXPECT_EQ(wwiv.status, 2);
  EXPECT_EQ(
      wwiv.err.rfind(
          "glymora: --sauce cannot go with --board wwiv: wwiv sees Ctrl-Z only at a line end", 0),
      0u);
  EXPECT_EQ(wwiv.out, "");
  // A UTF-8 screen only where the package reads one.
  for (const char* board : {"synchronet", "mystic", "wwiv", "pcboard", "icyboard", "talisman"}) {
    auto utf8 = run_on(files, {"--utf8", "--board", board, "MAIN.DAT"});
    EXPECT_EQ(utf8.status, 2) << board;
    EXPECT_EQ(utf8.err.rfind(std::string("glymora: --utf8 cannot go with --board ") + board + ": " +
                                 board + " looks up no UTF-8 screen",
                             0),
              0u)
        << utf8.err;
  }
}

// The record's 128 bytes, field by field, behind a Ctrl-Z after the screen.
TEST(Sauce, RecordAfterTheScreen) {
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  ASSERT_EQ(run_on(files, {"-q", "MAIN.DAT"}).status, 0);
  const std::string plain = files.contents("MAIN.ANS").value_or("");
  Environment fixed;
  fixed.source_date_epoch = "1700000000";
  ASSERT_EQ(
      run_on(files, {"-q", "--sauce", "--author=Sysop", "--group", "Starport", "MAIN.DAT"}, fixed)
          .status,
      0);
  const std::string ans = files.contents("MAIN.ANS").value_or("");
  ASSERT_EQ(ans.size(), plain.size() + 129);
  EXPECT_EQ(ans.substr(0, plain.size()), plain);
  const std::string record = ans.substr(plain.size() + 1);
  EXPECT_EQ(ans[plain.size()], '\x1A');
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  EXPECT_EQ(record.substr(7, 35), "Main Menu" + std::string(26, ' '));
  EXPECT_EQ(record.substr(42, 20), "Sysop" + std::string(15, ' '));
  EXPECT_EQ(record.substr(62, 20), "Starport" + std::string(12, ' '));
  EXPECT_EQ(record.substr(82, 8), "20231114");
  auto le = [&](size_t at, int n) {
    unsigned value = 0;
    for (int k = n - 1; k >= 0; --k)
      value = value * 256 + static_cast<unsigned char>(record[at + static_cast<size_t>(k)]);
    return value;
  };
  EXPECT_EQ(le(90, 4), plain.size());
  EXPECT_EQ(record[94], 1);  // character
  EXPECT_EQ(record[95], 1);  // ANSi
  EXPECT_EQ(le(96, 2), 80u);
  EXPECT_EQ(le(98, 2), 25u);
  EXPECT_EQ(le(100, 4), 0u);
  EXPECT_EQ(record[104], 0);  // no comments
  EXPECT_EQ(record[105], 0);  // no iCE colours
  EXPECT_EQ(record.substr(106), std::string("IBM VGA") + std::string(15, '\0'));

  // ansilove, a viewer of the field, reads it, and draws the same screen.
  if (std::system("command -v ansilove >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ansilove is not installed";
  ScratchDir dir;
  support::write_file(dir / "MAIN.ANS", ans);
  const std::string shown = dir / "shown.txt";
  ASSERT_EQ(std::system(("ansilove -s " + (dir / "MAIN.ANS") + " > " + shown).c_str()), 0);
  EXPECT_NE(support::read_file(shown).find("Title: Main Menu"), std::string::npos);
  support::write_file(dir / "PLAIN.ANS", plain);
  ASSERT_EQ(
      std::system(("ansilove -q -o " + (dir / "with.png") + " " + (dir / "MAIN.ANS")).c_str()), 0);
  ASSERT_EQ(
      std::system(("ansilove -q -o " + (dir / "without.png") + " " + (dir / "PLAIN.ANS")).c_str()),
      0);
  EXPECT_EQ(support::read_file(dir / "with.png"), support::read_file(dir / "without.png"));
}

// The 40-column screen of the narrow layout gets a record of its own width
// and size.
TEST(Sauce, FortyColumnScreenSaysItsWidth) {
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  ASSERT_EQ(run_on(files, {"-q", "--layout=narrow", "MAIN.DAT"}).status, 0);
  const std::string plain = files.contents("MAIN.40.ANS").value_or("");
  ASSERT_EQ(run_on(files, {"-q", "--sauce", "--layout=narrow", "MAIN.DAT"}).status, 0);
  const std::string ans = files.contents("MAIN.40.ANS").value_or("");
  ASSERT_EQ(ans.size(), plain.size() + 129);
  EXPECT_EQ(ans.substr(0, plain.size() + 8), plain + "\x1ASAUCE00");
  const std::string record = ans.substr(plain.size() + 1);
  EXPECT_EQ(static_cast<unsigned char>(record[96]) + 256 * static_cast<unsigned char>(record[97]),
            40);
  unsigned size = 0;
  for (int k = 3; k >= 0; --k) size = size * 256 + static_cast<unsigned char>(record[90 + k]);
  EXPECT_EQ(size, plain.size());
}

// The record is the file's last 128 bytes whatever the screen's size: a
// size byte of 0x0A (a 14-choice screen of 2,584 bytes) is no line end.
TEST(Sauce, TheRecordIsTheLast128Bytes) {
  std::string fourteen = "1\nMain Menu\n";
  for (char key = 'A'; key < 'A' + 14; ++key)
    fourteen += std::string("(") + key + ")\n" + key + "abel\nDescription\n";
  for (const std::string& datafile : {std::string(support::kWorkedExample), fourteen}) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", datafile);
    Environment fixed;
    fixed.source_date_epoch = "1700000000";
    ASSERT_EQ(run_on(files, {"-q", "--sauce", "--author=Sysop", "MAIN.DAT"}, fixed).status, 0);
    const std::string ans = files.contents("MAIN.ANS").value_or("");
    ASSERT_GT(ans.size(), 129u);
    const std::string record = ans.substr(ans.size() - 128);
    EXPECT_EQ(record.substr(0, 7), "SAUCE00");
    EXPECT_EQ(ans[ans.size() - 129], '\x1A');
    size_t size = 0;
    for (int k = 3; k >= 0; --k)
      size = size * 256 + static_cast<unsigned char>(record[90 + static_cast<size_t>(k)]);
    EXPECT_EQ(size, ans.size() - 129);
  }
}

// --author and --group: in code page 437, or a usage error naming why.
TEST(Sauce, AuthorAndGroupInCodePage437) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string author_field, error;
  };
  const Case cases[] = {
      {{"--author=J\xC3\xB6rg \xE2\x96\x91"}, 0, "J\x94rg \xB0", ""},
      {{"--author=A\nB"}, 2, "", "glymora: --author holds the control character U+000A\n"},
      {{"--group=\x1B[2J"}, 2, "", "glymora: --group holds the control character U+001B\n"},
      {{"--author=\xE2\x98\x83"},
       2,
       "",
       "glymora: --author holds U+2603, which code page 437 lacks\n"},
      {{"--group=\xFF"}, 2, "", "glymora: --group is not UTF-8\n"},
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    std::vector<std::string> args = {"-q", "--sauce"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("MAIN.DAT");
    const auto result = run_on(files, args);
    EXPECT_EQ(result.status, c.status) << c.args[0];
    if (c.status == 0) {
      const std::string ans = files.contents("MAIN.ANS").value_or("");
      ASSERT_GT(ans.size(), 128u);
      EXPECT_EQ(ans.substr(ans.size() - 128 + 42, c.author_field.size()), c.author_field);
    } else {
      EXPECT_EQ(result.err, c.error + kTryHelp) << c.args[0];
      EXPECT_FALSE(exists(files, "MAIN.ANS"));
    }
  }
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  const auto alone = run_on(files, {"-q", "--author=Sysop", "MAIN.DAT"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.err, "glymora: --author and --group go with --sauce\n" + kTryHelp);
}

// SOURCE_DATE_EPOCH is decimal seconds from 1970 to 9999, or an error: a
// date that cannot be read is not quietly another one.
TEST(Sauce, SourceDateEpochIsCheckedAndWritten) {
  const std::pair<std::string, std::string> cases[] = {
      {"0", "19700101"},
      {"1700000000", "20231114"},
      {"253402300799", "99991231"},
      {"garbage", ""},
      {"99999999999999", ""},
      {"253402300800", ""},
      {"-1", ""},
      {"1.5", ""},
      {" 1700000000", ""},
      {"1700000000\n", ""},
  };
  for (const auto& [epoch, date] : cases) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    Environment env;
    env.source_date_epoch = epoch;
    const auto result = run_on(files, {"-q", "--sauce", "MAIN.DAT"}, env);
    if (date.empty()) {
      EXPECT_EQ(result.status, 2) << epoch;
      EXPECT_NE(result.err.find("not a whole number of seconds from 1970 to 9999"),
                std::string::npos)
          << epoch << ": " << result.err;
      EXPECT_FALSE(exists(files, "MAIN.ANS")) << epoch;
    } else {
      EXPECT_EQ(result.status, 0) << epoch;
      const std::string ans = files.contents("MAIN.ANS").value_or("");
      ASSERT_GT(ans.size(), 128u);
      EXPECT_EQ(ans.substr(ans.size() - 128 + 82, 8), date) << epoch;
    }
  }
}

// The program reads the fixed date from its own environment.
TEST(Sauce, DateFromTheProcessEnvironment) {
  ScratchDir dir;
  support::write_file(dir / "MAIN.DAT", support::kWorkedExample);
  support::RunOptions fixed;
  fixed.env = {{"SOURCE_DATE_EPOCH", "1700000000"}};
  ASSERT_EQ(support::run_glymora({"-q", "--sauce", "MAIN.DAT"}, dir.path(), fixed).status, 0);
  const std::string ans = support::read_file(dir / "MAIN.ANS");
  ASSERT_GT(ans.size(), 128u);
  EXPECT_EQ(ans.substr(ans.size() - 128 + 82, 8), "20231114");
}

// In process, through the layers' doubles: the fixed message on standard
// output, the reason on standard error, and the run ends there.
TEST(Driver, AFailedWriteGivesItsReason) {
  ScratchDir dir;
  support::write_file(dir / "MENU.DAT", support::kWorkedExample);
  support::RecordingTerminal terminal;
  support::FaultyFiles files(system_files());
  files.fail(support::FileCall::write, ENOSPC);
  const int status = run({"-q", dir / "MENU.DAT"}, terminal, files);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(terminal.output, "\nCannot write output RIPfile " + (dir / "MENU.RIP") + "\n");
  EXPECT_EQ(terminal.errors, "glymora: " + (dir / "MENU.RIP") + ": No space left on device\n");
  EXPECT_FALSE(support::exists(dir / "MENU.TXT"));
  EXPECT_EQ(terminal.keys_waited, 0);
}

// The linter's warnings go to standard error and change no output byte.
TEST(Driver, WarningsOnStandardErrorOnly) {
  support::ScratchDir dir;
  support::write_file(dir / "MAIN.DAT", "15\nT\n(X)\nFiles\nd\n");
  support::write_file(dir / "GOOD.DAT", "15\nT\n(F)\nFiles\nd\n");
  auto warned = support::run_glymora({"MAIN.DAT"}, dir.path());
  auto good = support::run_glymora({"GOOD.DAT"}, dir.path());
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.out, good.out);
  EXPECT_EQ(warned.err,
            "glymora: MAIN.DAT:4: warning: label \"Files\" does not contain its hotkey 'X'; the "
            "RIP button cannot "
            "highlight it\n");
  EXPECT_EQ(good.err, "");
}

// inotify's limits are named as what they are, not as a full disk.
TEST(Driver, WatchLimitsAreNamed) {
  const std::pair<int, std::string> cases[] = {
      {ENOSPC, "the inotify watch limit (fs.inotify.max_user_watches) is reached"},
      {EMFILE, "the inotify instance limit (fs.inotify.max_user_instances) is reached"},
  };
  for (const auto& [error, why] : cases) {
    ScratchDir dir;
    support::write_file(dir / "MENU.DAT", support::kWorkedExample);
    support::RecordingTerminal terminal;
    support::FaultyFiles files(system_files());
    files.fail(support::FileCall::watch, error);
    EXPECT_EQ(run({"-q", "--watch", dir / "MENU.DAT"}, terminal, files), 2);
    EXPECT_EQ(terminal.errors, "glymora: cannot watch " + (dir / "MENU.DAT") + ": " + why + "\n");
  }
}

// A write in place that fails half-way is undone, and the operator is told.
TEST(Driver, AFailedWriteInPlaceIsUndoneAndSaysSo) {
  ScratchDir dir;
  support::write_file(dir / "MENU.DAT", support::kWorkedExample);
  support::write_file(dir / "MENU.RIP", "the board's menu");
  support::RecordingTerminal terminal;
  support::FaultyFiles files(system_files());
  files.report("MENU.RIP", [](FileStatus& st) { st.links = 2; });
  files.fail(support::FileCall::write_at, EIO, "MENU.RIP", 700);
  EXPECT_EQ(run({"-q", dir / "MENU.DAT"}, terminal, files), 2);
  EXPECT_EQ(terminal.output, "\nCannot write output RIPfile " + (dir / "MENU.RIP") + "\n");
  EXPECT_EQ(terminal.errors, "glymora: " + (dir / "MENU.RIP") + ": Input/output error\nglymora: " +
                                 (dir / "MENU.RIP") + ": its old bytes are back\n");
  EXPECT_EQ(support::read_file(dir / "MENU.RIP"), "the board's menu");
}

}  // namespace
}  // namespace glymora

namespace glymora {
namespace {

// A definition glymora wrote is replaced; one changed by hand stays, and
// the new one goes beside it; -n reads an existing one against the art.
TEST(BoardDefinitions, ChangedByHandStaysAndCheckComparesWithTheArt) {
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  files.add_file("MAIN.KEYS", "F files\nM messages\n");
  ASSERT_EQ(run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"}).status, 0);
  const std::string first = files.contents("main.mnu.json").value_or("");
  ASSERT_NE(first.find("ListFiles"), std::string::npos);

  files.add_file("MAIN.KEYS", "F download\nM messages\n");
  auto run = run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string second = files.contents("main.mnu.json").value_or("");
  EXPECT_NE(second.find("Download"), std::string::npos);
  EXPECT_FALSE(exists(files, "main.mnu.json.new"));

  std::string edited = second;
  edited.replace(edited.find("Download"), 8, "Upload");
  files.add_file("main.mnu.json", edited);
  run = run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "glymora: main.mnu.json: changed since glymora wrote it, so it stays; the new one is "
            "main.mnu.json.new\n");
  EXPECT_EQ(files.contents("main.mnu.json"), edited);
  EXPECT_EQ(files.contents("main.mnu.json.new"), second);

  // Keys the art shows and the file does not bind, and the other way.
  edited.replace(edited.find("\"item_key\": \"F\""), 15, "\"item_key\": \"X\"");
  files.add_file("main.mnu.json", edited);
  files.add_file("MAIN.KEYS", "F download\nM messages\n");
  const auto before = files.all_files();
  run = run_on(files, {"-n", "--board=wwiv", "MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "glymora: main.mnu.json: warning: key 'F' (Files) is in the art but not bound here\n"
            "glymora: main.mnu.json: warning: key 'X' is bound here but the art does not show "
            "it\n");
  EXPECT_EQ(files.all_files(), before);
}

// A definition too big to be glymora's is not read to its end, and stays.
TEST(BoardDefinitions, OneThatCannotBeReadStays) {
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  const std::string big(3u << 20, ' ');
  files.add_file("main.mnu.json", big);
  auto run = run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("main.mnu.json: changed since glymora wrote it, so it stays; the new one "
                         "is main.mnu.json.new\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(files.contents("main.mnu.json"), big);
  EXPECT_TRUE(exists(files, "main.mnu.json.new"));
}

// menu NAME names a datafile beside this one.
TEST(BoardDefinitions, MenuOfADatafileThatIsNotThere) {
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  files.add_file("FILES.DAT", support::kWorkedExample);
  files.add_file("MAIN.KEYS", "F menu FILES\nM menu MESSAGES\n");
  auto run = run_on(files, {"-n", "MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "glymora: MAIN.KEYS:2: warning: menu MESSAGES: there is no MESSAGES.DAT beside "
            "MAIN.DAT\n");
}

// --lightbar: the board's lightbar menu over an art file of its own; the
// plain art is the same bytes as without it, and the lightbar's art follows
// the menu, as the ANS file does, where a definition changed by hand stays.
TEST(BoardDefinitions, LightbarArtBesideThePlainArt) {
  MemoryFiles plain, lit;
  for (MemoryFiles* files : {&plain, &lit}) {
    files->add_file("MAIN.DAT", support::kWorkedExample);
    files->add_file("MAIN.KEYS", "F files\nM messages\n");
  }
  ASSERT_EQ(run_on(plain, {"-q", "--board=enigma", "MAIN.DAT"}).status, 0);
  ASSERT_EQ(run_on(lit, {"-q", "--board=enigma", "--lightbar", "MAIN.DAT"}).status, 0);
  EXPECT_EQ(lit.contents("main.ans"), plain.contents("main.ans"));
  const std::string art = lit.contents("mainlb.ans").value_or("");
  EXPECT_EQ(art, plain.contents("main.ans").value_or("-") + "\x1b[6;2H%FM1");
  EXPECT_NE(lit.contents("main.hjson").value_or("").find("art: \"mainlb\""), std::string::npos);

  lit.add_file("MAIN.DAT", "15\nMain Menu\n(F)\nFiles\nFile areas\n");
  lit.add_file("MAIN.KEYS", "F files\n");
  lit.add_file("main.hjson", "// the operator's own\n");
  auto run = run_on(lit, {"-q", "--board=enigma", "--lightbar", "MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "glymora: main.hjson: changed since glymora wrote it, so it stays; the new one is "
            "main.hjson.new\n");
  EXPECT_EQ(lit.contents("mainlb.ans"), lit.contents("main.ans").value_or("-") + "\x1b[6;2H%FM1");
  EXPECT_FALSE(exists(lit, "mainlb.ans.new"));

  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--lightbar", "MAIN.DAT"}, "glymora: --lightbar goes with --board\n"},
      {{"--lightbar", "--board=wwiv", "MAIN.DAT"},
       "glymora: --lightbar cannot go with --board wwiv: glymora writes no lightbar menu for "
       "wwiv\n"},
      {{"--lightbar", "--board=synchronet", "--layout=narrow", "MAIN.DAT"},
       "glymora: --lightbar cannot go with --layout=narrow: the bar stands where the 80-column "
       "screen draws each label\n"},
  };
  for (const auto& [args, message] : refused) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    auto usage = run_on(files, args);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, message + kTryHelp);
    EXPECT_TRUE(files.written.empty());
  }
}

// A ( ) heading and a key an earlier choice has are art no key reaches:
// every package's lightbar moves over the other choices, or, where the
// package's view cannot leave them out, the menu is written without one.
TEST(BoardDefinitions, LightbarPassesOverChoicesWithoutAKey) {
  const std::string datafile =
      "15\nMain\n(A)\nAlpha\nd\n(B)\nBeta\nd\n(C)\nCost\nd\n(D)\nDelta\nd\n(b)\nbits\nd\n"
      "(E)\nEcho\nd\n( )\nChoose one\n\n(F)\nFox\nd\n";
  const struct {
    const char* board;
    const char* definition;
    std::string err;
  } cases[] = {
      {"enigma", "x.hjson",
       "glymora: x.hjson: warning: the choice \"bits\" has the key of an earlier choice, and "
       "ENiGMA's full-menu view blanks every row it spans (core/full_menu_view.js:50-68); the "
       "menu is the one without a lightbar\n"},
      {"synchronet", "x.js", ""},
      {"mystic", "x.mnu", ""},
      {"icyboard", "x.mnu", ""},
  };
  for (const auto& c : cases)
    for (const char* layout : {"--layout=classic", "--layout=large"}) {
      MemoryFiles files;
      files.add_file("X.DAT", datafile);
      files.add_file("X.KEYS", "A files\nB messages\nC mail\nD goodbye\nE who\nF users\n");
      // The second run replaces the art the first one wrote.
      for (int pass = 0; pass < 2; ++pass) {
        auto run = run_on(files, {"-q", "--board", c.board, "--lightbar", layout, "X.DAT"});
        EXPECT_EQ(run.status, 0) << c.board << " " << layout;
        EXPECT_EQ(run.err,
                  "glymora: X.KEYS: warning: hotkeys 'B' and 'b' are one key on the board, "
                  "which reads keys upper-cased; \"bits\" gets none\n" +
                      c.err)
            << c.board << " " << layout;
        EXPECT_TRUE(exists(files, c.definition)) << c.board << " " << layout;
      }
    }
  // A heading above the choices stands outside ENiGMA's view, which begins
  // on the first choice's row.
  MemoryFiles files;
  files.add_file("X.DAT", "15\nMain\n( )\nChoose one\n\n(A)\nAlpha\n" + std::string(40, 'a') +
                              "\n(B)\nBeta\nb\n");
  files.add_file("X.KEYS", "A files\nB messages\n");
  auto run = run_on(files, {"-q", "--board=enigma", "--lightbar", "--layout=large", "X.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(files.contents("xlb.ans"), files.contents("x.ans").value_or("-") + "\x1b[7;2H%FM1");
}

}  // namespace
}  // namespace glymora
