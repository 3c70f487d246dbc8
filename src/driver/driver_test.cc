/*
 * Runs the program from its arguments to its exit code and checks what a user would see: both
 * output streams, the files left behind and the order of the work. The usual test fills a
 * MemoryFiles, hands the arguments to run_on and compares status, text and files with the expected
 * ones. Tests of failures put a FaultyFiles round memory or round the real file system, and a few
 * work in a ScratchDir on disk. The tests share constants and small helpers but no files, so each
 * can run alone. Messages are mostly compared as whole strings, so a changed wording in the
 * program needs the same change here.
 */
#include "driver/driver.h"

#include <gtest/gtest.h>

#include "support/menu.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "charset/cp437.h"
#include "definitions/definitions.h"
#include "names/names.h"
#include "support/doubles.h"
#include "support/in_process.h"
#include "support/run.h"

namespace glymora {
namespace {

using support::MemoryFiles;
using support::ScratchDir;

using support::run_on;

// Tells a file that is absent from one that is empty: the optional holds a value for an empty file
// too. Its namesake support::exists, used by the tests on a ScratchDir, looks at the disk instead.
bool exists(const MemoryFiles& files, const std::string& path) {
  return files.contents(path).has_value();
}

// Joined from neighbouring literals while compiling, which needs GLYMORA_VERSION to be a string
// literal itself. Tests cut the opening banner off with substr(kBanner.size()), so the text must
// match to the last line feed. The messages that follow begin with a line feed of their own, which
// makes the empty line between banner and message.
const std::string kBanner = "glymora " GLYMORA_VERSION
                            " - menu maker for bulletin boards, from the Glymora project\n"
                            "\n         This utility will create menus for"
                            "\n          Computer Bulletin Board Services.\n"
                            "\n       Makes RIP, ANSI and ASCII (TXT) screens.\n";

// No argument at all is a failure, status 2, yet its text goes to standard output after the
// banner, and standard error stays empty. Wrong options are treated the other way round: they put
// a short message on standard error and print no banner, as the CommandLines table shows.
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

// Help wins over a datafile named before it and over an extra argument after it. MAIN.DAT is
// really there, so a run that went on to make the menu after printing the help would leave
// MAIN.RIP and be caught by the last check of the loop.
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
    // The whole tool: the board's definitions, NAME.KEYS, its own folder.
    for (const char* named : {"main.mnu.json (WWIV)", "MAIN.MNU (PCBoard)", "NAME.KEYS",
                              "F menu FILES", "--bbs-dir=DIR", "--theme=NAME"})
      EXPECT_NE(help.out.find(named), std::string::npos) << named;
    // Measures the longest line of the help. Each line runs from at up to the next line feed,
    // which is not counted, so the walk needs the help to end with a line feed.
    size_t longest = 0;
    for (size_t at = 0, end; at < help.out.size(); at = end + 1) {
      end = help.out.find('\n', at);
      longest = std::max(longest, end - at);
    }
    // 79 characters is one less than an 80-column terminal, so a full line does not touch the last
    // column.
    EXPECT_LE(longest, 79u);
    EXPECT_FALSE(exists(files, "MAIN.RIP"));
  }
}

// Keys that do not end a watch print its status once for each run, not
// again at every key; -q leaves the closing banner out too.
TEST(Driver, WatchWithoutATerminal) {
  // Runs the same watch twice, with and without -q. The status line is expected once in both,
  // while the closing line must be there in one run and missing in the other.
  for (bool quiet : {false, true}) {
    MemoryFiles files;
    files.watchable = true;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    support::RecordingTerminal terminal;
    // Two keys that mean nothing to the watch, then the q that ends it. Without the q the scripted
    // keys would hold nothing that ends the run; without the x and y the test could not show that
    // other keys print no second status.
    terminal.keys = "xyq";
    std::vector<std::string> args = {"--watch", "MAIN.DAT"};
    if (quiet) args.insert(args.begin(), "-q");
    EXPECT_EQ(run(args, terminal, files), 0);
    size_t stated = 0;
    // Counts the status line by searching again one character after each hit. The loop ends when
    // the search finds nothing more.
    for (size_t at = terminal.output.find("Watching: q ends."); at != std::string::npos;
         at = terminal.output.find("Watching: q ends.", at + 1))
      ++stated;
    EXPECT_EQ(stated, 1u) << terminal.output;
    // Compares two truths in one line: the closing line is missing exactly when quiet is true.
    // With quiet false, the search must find it.
    EXPECT_EQ(terminal.output.find("Thank you for using glymora.") == std::string::npos, quiet);
  }
}

// The first and last lines of a text that are not empty.
std::pair<std::string, std::string> first_and_last(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    // The min gives a last line without a line feed an end: at the text's size instead of npos.
    // For the seven characters of "\nab\n\ncd", at goes 0, 1, 4, 5 and then 8, which ends the
    // loop; the lines kept are "ab" and "cd".
    end = std::min(text.find('\n', at), text.size());
    if (end > at) lines.push_back(text.substr(at, end - at));
  }
  // A quiet run that prints nothing, or line feeds alone, gives two empty strings, which is what
  // the table's quiet cases expect. A text of one line gives that line twice, so a quiet refusal
  // has the same string as first and last.
  if (lines.empty()) return {};
  return {lines.front(), lines.back()};
}

// One row of the CommandLines table. The names in written may stand in any order, since the loop
// sorts them before comparing. The text in err is the whole of standard error, so a case that
// gives one more warning than listed fails.
struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> written;  // every output file the run leaves
  std::string first, last;           // of standard output, empty lines left out
  std::string err;
};

// The two lines that close a usage error. Tests append them to the message, which must therefore
// end with its own line feed.
const std::string kTryHelp =
    "Usage: glymora [OPTION]... DATAFILE...\nTry 'glymora --help' for more information.\n";
const std::string kBannerLine =
    "glymora " GLYMORA_VERSION " - menu maker for bulletin boards, from the Glymora project";
const std::string kLastLine = "Thank you for using glymora.";
// The leading space belongs to the message. The comparison is exact, so it must stay.
const std::string kWideError = " ** ERROR **  Required menu width exceeds display width";
// Among several datafiles the refusal names its own.
const std::string kWideErrorOfWide =
    " ** ERROR **  WIDE.DAT: Required menu width exceeds display width";
const std::string kWideWarning =
    "glymora: WIDE.DAT: longest label 8 (line 4) + longest description 20 (line 5) = 28 "
    "characters; 59 fit in one "
    "column (at most 4 choices), 27 in two: shorten by 1, or use --layout=large, which holds "
    "this menu\n";

// Table of whole command lines, each run on its own fresh set of files. Besides single options it
// pins how several datafiles combine: a missing one gives 2 although the other menu is made, a
// refused one gives 1, and a second datafile that would write a file of the first fails while the
// first one's files stay.
TEST(Driver, CommandLines) {
  // Two refusals rest on counts. LONG.DAT has a label of 40 characters where the 40-column screens
  // hold 32, hence "shorten by 8". BIG.DAT has 32 choices: the large layout takes them without a
  // board, but holds 30 with WWIV, whose prompt needs 4 rows under the menu.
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
      {"large layout for WWIV: the frame leaves its prompt's rows",
       {"-q", "--board=wwiv", "--layout=large", "BIG.DAT"},
       1,
       {},
       " ** ERROR **  Too many buttons to fit on screen",
       " ** ERROR **  Too many buttons to fit on screen",
       "glymora: BIG.DAT: 32 choices; the large layout holds 30 with --board wwiv, whose prompt "
       "takes 4 rows under the menu\n"},
      {"large layout, the same menu without a board",
       {"-q", "--layout=large", "BIG.DAT"},
       0,
       {"BIG.RIP", "BIG.ANS", "BIG.TXT"},
       "",
       "",
       ""},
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
      {"an empty board's name",
       {"--board=", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: option '--board' needs a package's name, and '' names none; glymora "
       "--board=list names them\n" +
           kTryHelp},
      {"an empty board's name after -b",
       {"-b", "", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: option '--board' needs a package's name, and '' names none; glymora "
       "--board=list names them\n" +
           kTryHelp},
      {"an empty layout's name",
       {"-q", "--layout=", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: option '--layout' needs a layout's name, and '' names none; the layouts are "
       "classic, large and narrow\n" +
           kTryHelp},
      // As typed, its bytes escaped; not lower-cased on the way.
      {"an unknown board's name, as typed",
       {"--board=X\x1b[2J", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: unknown board 'X\\x1B[2J'; glymora --board=list names them\n" + kTryHelp},
      {"a board's name in any case, in its usage error as typed",
       {"--utf8", "--board=WWIV", "MAIN.DAT"},
       2,
       {},
       "",
       "",
       "glymora: --utf8 cannot go with --board WWIV: WWIV looks up no UTF-8 screen, and shows "
       "the code page 437 one to every caller\n" +
           kTryHelp},
      {"--board=list in any case",
       {"--board=List"},
       0,
       {},
       "synchronet  main.rip main.ans main.asc in mods/text/menu/glymora/",
       "talisman    main.ans main.asc in gfiles/",
       ""},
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
      // PCBoard's text menu has no extension: MAIN.MNU.DAT's is MAIN.MNU.
      {"a text menu named as another menu's definition",
       {"-q", "--board=pcboard", "MAIN.DAT", "MAIN.MNU.DAT"},
       2,
       {"MAINR", "MAING", "MAIN", "MAIN.MNU", "NOTSET"},
       "Output file MAIN.MNU is also an output of MAIN.DAT",
       "Output file MAIN.MNU is also an output of MAIN.DAT",
       "glymora: MAIN.KEYS: warning: there is none, so every choice of the menu gets a "
       "placeholder that says it is not set up yet\n"},
      {"a definition named as another menu's text menu",
       {"-q", "--board=pcboard", "MAIN.MNU.DAT", "MAIN.DAT"},
       2,
       {"MAIN.MNUR", "MAIN.MNUG", "MAIN.MNU", "MAIN.MNU.MNU", "NOTSET"},
       "Output file MAIN.MNU is also an output of MAIN.MNU.DAT",
       "Output file MAIN.MNU is also an output of MAIN.MNU.DAT",
       "glymora: MAIN.MNU.KEYS: warning: there is none, so every choice of the menu gets a "
       "placeholder that says it is not set up yet\n"
       "glymora: MAIN.KEYS: warning: there is none, so every choice of the menu gets a "
       "placeholder that says it is not set up yet\n"},
      {"two menus share the placeholder's file",
       {"-q", "--board=pcboard", "MAIN.DAT", "FILES.DAT"},
       0,
       {"MAINR", "MAING", "MAIN", "MAIN.MNU", "FILESR", "FILESG", "FILES", "FILES.MNU", "NOTSET"},
       "",
       "",
       "glymora: MAIN.KEYS: warning: there is none, so every choice of the menu gets a "
       "placeholder that says it is not set up yet\n"
       "glymora: FILES.KEYS: warning: there is none, so every choice of the menu gets a "
       "placeholder that says it is not set up yet\n"},
      // Icy Board's own menu comes with --lightbar: without, the run says so.
      {"Icy Board without --lightbar: the art alone, and a note that says so",
       {"-q", "--board=icyboard", "MAIN.DAT"},
       0,
       {"mainr", "maing", "main"},
       "",
       "",
       "glymora: --board icyboard writes the art alone, shown at the conference prompt, where "
       "each key is Icy Board's own command, and reads no NAME.KEYS; --lightbar writes Icy "
       "Board's own menu too, every key bound as NAME.KEYS says\n"
       "glymora: MAIN.DAT:7: warning: with --board icyboard, hotkey 'M' is graphics mode at the "
       "conference prompt, and the label \"Messages\" does not say so\n"},
      {"Icy Board with --lightbar: its own menu, and no note",
       {"-q", "--board=icyboard", "--lightbar", "MAIN.DAT"},
       0,
       {"mainr", "maing", "main", "main.mnu"},
       "",
       "",
       "glymora: MAIN.KEYS: warning: there is none, so every choice of the menu gets a "
       "placeholder that says it is not set up yet\n"},
  };
  // Five choices, A to E. Each label is the key and seven letters, 8 characters, and each
  // description is 20 characters, one more in sum than two columns allow.
  std::string wide = "1\nWide\n";
  for (char k : std::string("ABCDE"))
    wide += std::string("(") + k + ")\n" + k + "bcdefgh\n" + std::string(20, 'd') + "\n";
  // 26 letters and 6 digits make 32 choices with short labels, so the number of choices is what
  // decides, not their width.
  std::string big = "1\nBig\n";
  for (char k : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"))
    big += std::string("(") + k + ")\n" + k + "x\nd\n";
  for (const CommandCase& c : cases) {
    // New files for each case, so no output of an earlier command line can pass for one of this
    // run. The loop adds the same inputs every time, whether the case uses them or not.
    MemoryFiles files;
    files.add_folder("out");
    files.add_folder("sub");
    // Names chosen to collide or to look odd. MAIN.DAT and main.dat are two files here, yet
    // Synchronet's names come out the same for both. MAIN.MNU.DAT without its extension is the
    // name PCBoard's definition of MAIN.DAT has. The name -odd.dat needs the -- in front of it to
    // be taken as a datafile.
    for (const char* name :
         {"MAIN.DAT", "-odd.dat", "sub/MAIN.DAT", "main.dat", "MAIN.MNU.DAT", "FILES.DAT"})
      files.add_file(name, support::kWorkedExample);
    files.add_file("WIDE.DAT", wide);
    files.add_file("LONG.DAT", "1\nLong\n(L)\n" + std::string(40, 'L') + "\nd\n");
    files.add_file("BIG.DAT", big);
    // The target is relative to the link's own folder, so it means MAIN.RIP at the top. With
    // MAIN.DAT and sub/MAIN.DAT in one run, the two RIP outputs have different names but are one
    // file, which comparing names alone would miss.
    files.add_link("sub/MAIN.RIP", "../MAIN.RIP");
    auto run = run_on(files, c.args);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    auto [first, last] = first_and_last(run.out);
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
    std::vector<std::string> written;
    // Leaves out the inputs by name, so what remains is what the run wrote. The two names in lower
    // case have to be listed since ".DAT" does not match them. A new input in the set-up needs
    // either .DAT in its name or a place here, or every case fails. The expected lists do not name
    // the link sub/MAIN.RIP, as all_files gives files and not links.
    for (const auto& [name, bytes] : files.all_files())
      if (name.find(".DAT") == std::string::npos && name != "-odd.dat" && name != "main.dat")
        written.push_back(name);
    // A sorted copy, because the table lists names in the order that reads best. The names from
    // all_files already come in order, as the map they are kept in sorts them.
    std::vector<std::string> expected = c.written;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected) << c.name;
  }
}

// The missing datafile stands between two good ones: the run must report it, go on to B.DAT, and
// still end with 2, the gravest code of the three.
TEST(Driver, SeveralDatafilesEachWithItsOwnMessages) {
  MemoryFiles files;
  files.add_file("A.DAT", support::kWorkedExample);
  files.add_file("B.DAT", support::kWorkedExample);
  auto run = run_on(files, {"A.DAT", "NONE.DAT", "B.DAT"});
  EXPECT_EQ(run.status, 2);
  // The start banner once, each datafile's messages, the closing banner
  // once; no prompt, since nobody waits at a pipe.
  const std::string closing = "\nglymora " GLYMORA_VERSION " - RIP, ANSI and ASCII menus";
  // Compares what comes before the closing banner, where the one message about NONE.DAT must stand
  // directly after the opening banner. The two menus that were made add no text of their own.
  EXPECT_EQ(run.out.substr(0, run.out.find(closing)),
            kBanner + "\nCannot open input datafile NONE.DAT\n");
  EXPECT_EQ(run.out.find("Press any key"), std::string::npos);
  // The search starts at 1 because the banner's first copy begins at 0. Any hit from there on
  // would be a banner printed again for a later datafile.
  EXPECT_EQ(run.out.find(kBannerLine, 1), std::string::npos);
  EXPECT_TRUE(exists(files, "A.RIP"));
  EXPECT_TRUE(exists(files, "B.TXT"));
  // Both datafiles that exist are opened once, in the order of the command line. NONE.DAT is not
  // in the list, as it could not be opened.
  EXPECT_EQ(files.opened, (std::vector<std::string>{"A.DAT", "B.DAT"}));
}

// Two different fixed messages: a name that is not there fails to open, while a folder fails at
// the read with "Is a directory". On POSIX systems a folder can be opened for reading and the read
// is what gives the error.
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

// The output names are made from the datafile's name, so a datafile with the extension .TXT is its
// own TXT output. The run must notice this before the first write: the RIP and ANS names are free
// here, and still nothing may be written.
TEST(Driver, NeverWritesOverTheDatafile) {
  MemoryFiles files;
  files.add_file("MAIN.TXT", support::kWorkedExample);
  auto run = run_on(files, {"MAIN.TXT"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, kBanner + "\nOutput file MAIN.TXT would replace the input datafile\n");
  EXPECT_TRUE(files.written.empty());

  // Through a link the datafile is still recognised, and RIP is named first.
  files.add_link("LINK.RIP", "MAIN.TXT");
  // The datafile is given by the link's name, so LINK.RIP is both the input and the first output
  // name. The bytes at stake are those of MAIN.TXT, so they must stay as they were.
  auto linked = run_on(files, {"LINK.RIP"});
  EXPECT_EQ(linked.status, 2);
  EXPECT_EQ(linked.out, kBanner + "\nOutput file LINK.RIP would replace the input datafile\n");
  EXPECT_TRUE(files.written.empty());
}

// No output name of a run is a link to one of its inputs: the art, the
// board's definition and its new one beside an edited one, the lightbar's
// module, the placeholder's file; the datafile and NAME.KEYS stay as they
// were.
TEST(Driver, NeverWritesThroughALinkToAnInput) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string link, target;
    std::string existing;  // an edited main.js or main.mnu.json, if any
    std::string out;
  };
  // Each case puts a link at a name the run would write and points it at an input. Where existing
  // is set, the definition's own name is taken by a file glymora did not write, so the new
  // definition goes to the name ending in .new, and that is the name to guard. Where it is empty,
  // the first name itself is guarded.
  const Case cases[] = {
      {"the lightbar's module",
       {"--board=enigma", "--lightbar"},
       "glymoralb.js",
       "MAIN.DAT",
       "",
       "Output file glymoralb.js would replace the input datafile"},
      {"the new definition beside an edited one",
       {"--board=synchronet"},
       "main.js.new",
       "MAIN.DAT",
       "main.js",
       "Output file main.js.new would replace the input datafile"},
      {"the new definition, at the key file",
       {"--board=wwiv"},
       "main.mnu.json.new",
       "MAIN.KEYS",
       "main.mnu.json",
       "Output file main.mnu.json.new would replace the input key file MAIN.KEYS"},
      {"the art, at the key file",
       {},
       "MAIN.TXT",
       "MAIN.KEYS",
       "",
       "Output file MAIN.TXT would replace the input key file MAIN.KEYS"},
      {"the definition, at the datafile",
       {"--board=wwiv"},
       "main.mnu.json",
       "MAIN.DAT",
       "",
       "Output file main.mnu.json would replace the input datafile"},
      {"the placeholder's file, at the key file",
       {"--board=pcboard"},
       "NOTSET",
       "MAIN.KEYS",
       "",
       "Output file NOTSET would replace the input key file MAIN.KEYS"},
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    files.add_file("MAIN.KEYS", "F files\n");  // M gets the placeholder
    // Must come before the run and only for some cases: without this file glymora would write
    // main.js or main.mnu.json itself and not reach the .new name the link stands at.
    if (!c.existing.empty()) files.add_file(c.existing, "// the operator's own\n");
    files.add_link(c.link, c.target);
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("MAIN.DAT");
    // A copy of every file before the run. With it the test sees a change made through the link,
    // which would show under the target's name and not under the link's.
    const auto before = files.all_files();
    const auto run = run_on(files, args);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.out, "\n" + c.out + "\n") << c.name;
    EXPECT_TRUE(files.written.empty()) << c.name;
    EXPECT_EQ(files.all_files(), before) << c.name;
  }
}

// Nor to another datafile of the same run, or its NAME.KEYS: the menu
// whose output it is fails, the others are made.
TEST(Driver, NeverWritesThroughALinkToAnotherMenusInput) {
  struct Case {
    std::vector<std::string> args;
    std::string link, target, out;
    std::string made;  // FILES's art, made all the same
  };
  // The link stands at an output name of MAIN.DAT and leads to an input of FILES.DAT, the second
  // datafile. MAIN.DAT comes first in the run, so its outputs have to be checked against the
  // inputs of menus that have not been made yet.
  const Case cases[] = {
      {{},
       "MAIN.TXT",
       "FILES.DAT",
       "Output file MAIN.TXT would replace the input datafile FILES.DAT",
       "FILES.ANS"},
      {{"--board=wwiv"},
       "main.mnu.json",
       "FILES.KEYS",
       "Output file main.mnu.json would replace the input key file FILES.KEYS",
       "files.ans"},
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    files.add_file("FILES.DAT", support::kWorkedExample);
    files.add_file("FILES.KEYS", "F files\n");
    files.add_link(c.link, c.target);
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"MAIN.DAT", "FILES.DAT"});
    const auto before = files.all_files();
    const auto run = run_on(files, args);
    EXPECT_EQ(run.status, 2) << c.link;
    // The 2 counts the line feeds before and after the message. Comparing only that much of the
    // output leaves open what the run may say about the second menu.
    EXPECT_EQ(run.out.substr(0, c.out.size() + 2), "\n" + c.out + "\n") << c.link;
    // Compares the two inputs one by one, not the whole set as in the test before, since
    // FILES.DAT's own art is made in this run and adds files.
    const auto after = files.all_files();
    EXPECT_EQ(after.at("FILES.DAT"), before.at("FILES.DAT")) << c.link;
    EXPECT_EQ(after.at("FILES.KEYS"), before.at("FILES.KEYS")) << c.link;
    EXPECT_TRUE(after.count(c.made)) << c.link;
  }
}

// The rule of 79 dashes above and below the title in the screen preview.
std::string dashes() { return std::string(79, '-'); }

// A refusal for the number of choices shows the title between its two rules and then the error,
// with no rows of choices. This differs from a menu that is too wide, whose rows are drawn.
TEST(Driver, TooManyButtonsRefusedWithPreview) {
  MemoryFiles files;
  std::string data = "1\nMain\n";
  // All 17 choices have the same key and label; the number alone leads to the refusal. The sum of
  // label and description is far below the limits for the width.
  for (int k = 0; k < 17; ++k) data += "(A)\nAbc\nd\n";
  files.add_file("BIG.DAT", data);
  // Stands for the menu of an earlier run. A refusal must leave it as it is, not empty or delete
  // it.
  files.add_file("BIG.TXT", "earlier");
  auto run = run_on(files, {"BIG.DAT"});
  EXPECT_EQ(run.status, 1);
  // The title is centred in 80 columns although the rules are 79 wide: (80 - 4) / 2 gives the 38
  // spaces before "Main".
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
  // Splits the screen and keeps the empty rows, unlike first_and_last, because the checks below
  // count rows from the top. A last piece without a line feed ends at the screen's size.
  for (size_t at = 0, next; at <= screen.size(); at = next + 1) {
    next = screen.find('\n', at);
    if (next == std::string::npos) next = screen.size();
    rows.push_back(screen.substr(at, next - at));
  }
  // An ASSERT, so that the test stops here if the screen is shorter: the checks below read up to
  // rows[11].
  ASSERT_GE(rows.size(), 12u);
  // The label "Abcdefgh" appears with its hotkey in brackets, so 8 characters take 10. With two
  // spaces on either side that makes the 14 compared.
  EXPECT_EQ(rows[6].substr(0, 14), "  (A)bcdefgh  ");
  // Choices fill the two columns row by row: A and B, C and D, then E alone in the third row,
  // which is rows[8]. The spaces after the description belong to the output and are compared too.
  EXPECT_EQ(rows[8], "  (E)bcdefgh    " + std::string(20, 'd') + std::string(7, ' '));
  EXPECT_EQ(rows[9], "");
  EXPECT_EQ(rows[10], "");
  EXPECT_EQ(rows[11], " ** ERROR **  Required menu width exceeds display width");
  EXPECT_TRUE(files.written.empty());
}

// The outputs go to the datafile's own folder when no -o is given. The list also pins the order of
// the writers, RIP, then TXT, then ANS, which decides what is reported first when a write fails.
TEST(Driver, WritesOutputsBesideTheDatafile) {
  MemoryFiles files;
  files.add_folder("menus.d");
  files.add_file("menus.d/MAIN.DAT", support::kWorkedExample);
  auto run = run_on(files, {"menus.d/MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(files.written,
            (std::vector<std::string>{"menus.d/MAIN.RIP", "menus.d/MAIN.TXT", "menus.d/MAIN.ANS"}));
  EXPECT_EQ(
      run.out.substr(kBanner.size()),
      "\n" + std::string("glymora " GLYMORA_VERSION
                         " - RIP, ANSI and ASCII menus for bulletin boards\n"
                         "Made by the Glymora project.\n"
                         "\n"
                         "The manual is GLYMORA.DOC, beside the examples in share/doc/glymora,\n"
                         "and the manual page: man glymora\n"
                         "Thank you for using glymora.\n"));
}

// man finds an installed glymora's page by name; a program run from its
// build tree names the page built beside it, and one whose file the
// system does not say gets the installed banner.
TEST(Driver, ClosingBannerNamesAManualPageManFinds) {
  const std::string installed = "and the manual page: man glymora\n";
  // The three cases are a program with a page beside it, one without, and a program whose path is
  // unknown. Only the first may name a path; a path with a slash makes man read that file instead
  // of looking the name up.
  const struct {
    std::optional<std::string> program;
    bool page_beside;
    std::string manual;
  } cases[] = {
      {"build/glymora", true,
       "beside the examples in the source tree,\nand the manual page: man build/glymora.1\n"},
      {"prefix/bin/glymora", false, installed},
      {std::nullopt, false, installed},
  };
  for (const auto& c : cases) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    files.add_folder("build");
    // The page's name is the program's path with .1 added. The case with prefix/bin/glymora gets
    // no such file, and so the installed wording.
    if (c.page_beside) files.add_file("build/glymora.1", ".TH GLYMORA 1\n");
    Environment env;
    env.program = c.program;
    auto run = run_on(files, {"MAIN.DAT"}, env);
    EXPECT_EQ(run.status, 0);
    // The manual's line is searched together with the last line of the banner, which proves that
    // it stands directly before it. For an installed program this is the same text that
    // WritesOutputsBesideTheDatafile compares in full.
    EXPECT_NE(run.out.find(c.manual + "Thank you for using glymora.\n"), std::string::npos)
        << run.out;
  }
}

// Each board gets the names it looks up and only the files it shows,
// with the bytes of the default names.
TEST(Boards, NamesFilesAndBytes) {
  // Beside the art, the board's menu definition and, for a key with no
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
  // A run without a board gives the bytes to compare with. The datafile is called Main.dat, in
  // mixed case, so that names in upper or lower case in the board runs must come from the board's
  // rules and not from the datafile.
  MemoryFiles plain;
  plain.add_file("Main.dat", support::kWorkedExample);
  ASSERT_EQ(run_on(plain, {"-q", "Main.dat"}).status, 0);
  std::map<std::string, std::string> bytes;
  // The table's names serve as keys, while the plain run writes Main.RIP and so on. Adding 4 to
  // the pointer skips "MAIN", so "MAIN.RIP" leaves ".RIP" and the file read is "Main.RIP".
  for (const char* name : {"MAIN.RIP", "MAIN.ANS", "MAIN.TXT"})
    bytes[name] = plain.contents(std::string("Main") + (name + 4)).value_or("");
  for (const auto& [board, expected, definitions] : cases) {
    MemoryFiles files;
    files.add_folder("out");
    files.add_file("Main.dat", support::kWorkedExample);
    // Without --no-hotspots Synchronet's ANS screen would hold clickable labels and differ from
    // the plain one. The block after the loop tests that difference on its own.
    auto run = run_on(files, {"-q", "--no-hotspots", "--board", board, "-o", "out", "Main.dat"});
    EXPECT_EQ(run.status, 0) << board << run.err;
    // Starts with the datafile, because all_files lists the inputs as well. A run that changed the
    // datafile would fail the same comparison.
    std::map<std::string, std::string> wanted = {{"Main.dat", support::kWorkedExample}};
    // The RIP script ends by setting a text window for the board's prompt.
    std::string rip = bytes.at("MAIN.RIP");
    // Puts the text window's line before the last line of the script. Both begin with their own
    // line break, so inserting at the found position keeps every command at the start of a line.
    rip.insert(rip.rfind("\r\n!|#|#|#"), "\r\n!|w000T271610");
    for (const auto& [name, like] : expected)
      wanted["out/" + name] = like == std::string("MAIN.RIP") ? rip : bytes.at(like);
    // A copy to take the definitions out of. Each erase must remove exactly one file, which proves
    // that the definition was made; what is left must then be the art and the datafile and nothing
    // else. The definitions' content is tested under BoardDefinitions.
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
    // The clickable part is the label after its hotkey: for "Files" the text "iles", with F as the
    // key.
    EXPECT_NE(files.contents("main.ans").value_or("").find("@`iles`F@"), std::string::npos);
  }
  // ENiGMA½ takes the UTF-8 screen under its own extension.
  {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    ASSERT_EQ(run_on(files, {"-q", "--utf8", "--board=enigma", "MAIN.DAT"}).status, 0);
    // The UTF-8 screen must be the same picture as the code page 437 one: converting the plain
    // run's bytes gives exactly this file.
    EXPECT_EQ(files.contents("main.utf8ans"), cp437_to_utf8(bytes.at("MAIN.ANS")));
  }
  // Beside the datafile, and refused like any other menu.
  MemoryFiles files;
  // The lambda is called on the spot to build 17 choices, keys A to Q. A board's run refuses them
  // as a plain run does, and writes neither art nor definition.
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
    // The warning must be missing exactly when the lightbar menu is made. The label "Messages"
    // says nothing of graphics mode, which is why the run without --lightbar warns.
    EXPECT_EQ(run.err.find("hotkey 'M' is graphics mode") == std::string::npos, lightbar)
        << run.err;
  }
}

// A hotkey beyond ASCII cannot be typed at WWIV's menu prompt nor at
// Mystic's, whose lightbar menu reads every key; other boards must expect
// its byte.
TEST(Boards, KeysBeyondAsciiWhereThePromptReadsThem) {
  // What a board that reads the key is told: the letter's byte in code page 437 is 0x9A, and the
  // plain text menu shows a simple U in its place.
  const std::string expect_byte =
      "hotkey '\u00dc' is beyond ASCII: the RIP button sends the code page 437 byte 0x9A and "
      "the TXT menu shows 'U'; the board must expect that byte";
  auto cannot = [](const std::string& board) {
    return "with --board " + board +
           ", hotkey '\u00dc' is beyond ASCII, which its menu prompt does not read: the choice "
           "cannot be picked with it";
  };
  // Mystic stands here twice on purpose: its plain menu prompt cannot read the key, its lightbar
  // menu can. The choice between the two warnings therefore depends on the board and on --lightbar
  // together.
  const std::tuple<const char*, bool, std::string> cases[] = {
      {"wwiv", false, cannot("wwiv")},
      {"mystic", false, cannot("mystic")},
      {"mystic", true, expect_byte},
      {"synchronet", false, expect_byte},
  };
  for (const auto& [board, lightbar, warning] : cases) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", "15\nMain\n(\u00dc)\n\u00dcbersicht\nd\n");
    // Needed because standard error is compared as a whole: without a key file the run would add
    // its warning about the missing MAIN.KEYS.
    files.add_file("MAIN.KEYS", "\u00dc files\n");
    std::vector<std::string> args = {"-q", "--cp437", "--board", board, "MAIN.DAT"};
    if (lightbar) args.insert(args.begin(), "--lightbar");
    const auto run = run_on(files, args);
    EXPECT_EQ(run.status, 0) << board;
    EXPECT_EQ(run.err, "glymora: MAIN.DAT:3: warning: " + warning + "\n")
        << board << (lightbar ? " --lightbar" : "");
  }
}

// No datafile is added in this test. The usage errors still come out as such and not as a missing
// MAIN.DAT, so the options are judged before any datafile is opened.
TEST(Boards, ListAndUsageErrors) {
  MemoryFiles files;
  auto list = run_on(files, {"--board=list"});
  EXPECT_EQ(list.status, 0);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this line. The same form is used for messages whose end is left open.
  EXPECT_EQ(
      list.out.rfind("synchronet  main.rip main.ans main.asc in mods/text/menu/glymora/\n", 0), 0u);
  // One line for each of the seven boards that the table in NamesFilesAndBytes lists. A new board
  // changes this number.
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
  // A UTF-8 screen only where the board reads one.
  for (const char* board : {"synchronet", "mystic", "wwiv", "pcboard", "icyboard", "talisman"}) {
    // ENiGMA is not in this loop because it takes the UTF-8 screen. For the other six the option
    // is an error rather than being ignored.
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
  // A copy, taken before the second run writes the same MAIN.ANS again with the record. The checks
  // below need the screen without it.
  const std::string plain = files.contents("MAIN.ANS").value_or("");
  Environment fixed;
  // A fixed date for the record: 1700000000 seconds after 1970 fall on 14 November 2023 in UTC,
  // the "20231114" expected below. Without it the test would depend on the day it runs.
  fixed.source_date_epoch = "1700000000";
  ASSERT_EQ(
      run_on(files, {"-q", "--sauce", "--author=Sysop", "--group", "Starport", "MAIN.DAT"}, fixed)
          .status,
      0);
  const std::string ans = files.contents("MAIN.ANS").value_or("");
  // The Ctrl-Z and the 128 bytes of the record make 129. The screen before them must be unchanged
  // byte for byte.
  ASSERT_EQ(ans.size(), plain.size() + 129);
  EXPECT_EQ(ans.substr(0, plain.size()), plain);
  const std::string record = ans.substr(plain.size() + 1);
  EXPECT_EQ(ans[plain.size()], '\x1A');
  EXPECT_EQ(record.substr(0, 7), "SAUCE00");
  // Text fields have a fixed width and are filled with spaces: "Main Menu" has 9 characters and 26
  // spaces make 35. Each field starts where the one before it ends: 7 + 35 = 42, 42 + 20 = 62, 62
  // + 20 = 82, 82 + 8 = 90.
  EXPECT_EQ(record.substr(7, 35), "Main Menu" + std::string(26, ' '));
  EXPECT_EQ(record.substr(42, 20), "Sysop" + std::string(15, ' '));
  EXPECT_EQ(record.substr(62, 20), "Starport" + std::string(12, ' '));
  EXPECT_EQ(record.substr(82, 8), "20231114");
  // Reads n bytes as a number with the lowest byte first, by starting at the last one. For the
  // bytes 0x50 0x00 the value is 0 after the first step and 0 * 256 + 0x50 = 80 after the second.
  // The casts to unsigned char keep bytes from 0x80 up from turning negative.
  auto le = [&](size_t at, int n) {
    unsigned value = 0;
    for (int k = n - 1; k >= 0; --k)
      value = value * 256 + static_cast<unsigned char>(record[at + static_cast<size_t>(k)]);
    return value;
  };
  // The size in the record is that of the screen alone, without the Ctrl-Z and without the record
  // itself.
  EXPECT_EQ(le(90, 4), plain.size());
  EXPECT_EQ(record[94], 1);  // character
  EXPECT_EQ(record[95], 1);  // ANSi
  EXPECT_EQ(le(96, 2), 80u);
  EXPECT_EQ(le(98, 2), 25u);
  EXPECT_EQ(le(100, 4), 0u);
  EXPECT_EQ(record[104], 0);  // no comments
  EXPECT_EQ(record[105], 0);  // no iCE colours
  // The font's name is filled with zero bytes, not with spaces like the text fields: 7 characters
  // and 15 zeros are 22 bytes, which end the record at 106 + 22 = 128.
  EXPECT_EQ(record.substr(106), std::string("IBM VGA") + std::string(15, '\0'));

  // ansilove, a viewer of the field, reads it, and draws the same screen.
  if (std::system("command -v ansilove >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ansilove is not installed";
  // Reached only where ansilove is installed; the checks above have run by then in any case. The
  // viewer is another process and reads from disk, so the bytes from memory are written to a real
  // folder first.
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
  // Equal pictures show that the viewer stops at the Ctrl-Z and draws nothing of the record.
  EXPECT_EQ(support::read_file(dir / "with.png"), support::read_file(dir / "without.png"));
}

// The 40-column screen of the narrow layout gets a record of its own width
// and size.
TEST(Sauce, FortyColumnScreenSaysItsWidth) {
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  ASSERT_EQ(run_on(files, {"-q", "--layout=narrow", "MAIN.DAT"}).status, 0);
  const std::string plain = files.contents("MAIN.40.ANS").value_or("");
  // The same narrow menu once more, now with the record. The first run's bytes were copied before,
  // as this run writes over MAIN.40.ANS.
  ASSERT_EQ(run_on(files, {"-q", "--sauce", "--layout=narrow", "MAIN.DAT"}).status, 0);
  const std::string ans = files.contents("MAIN.40.ANS").value_or("");
  ASSERT_EQ(ans.size(), plain.size() + 129);
  // The 8 bytes after the screen are the Ctrl-Z and the seven of "SAUCE00". The escape \x1A ends
  // before the S, since S is no hexadecimal digit.
  EXPECT_EQ(ans.substr(0, plain.size() + 8), plain + "\x1ASAUCE00");
  const std::string record = ans.substr(plain.size() + 1);
  // The width field holds its low byte first, so 40 is the byte at 96 alone and the byte at 97 is
  // zero. The 80-column screen has 80 in the same place.
  EXPECT_EQ(static_cast<unsigned char>(record[96]) + 256 * static_cast<unsigned char>(record[97]),
            40);
  unsigned size = 0;
  for (int k = 3; k >= 0; --k) size = size * 256 + static_cast<unsigned char>(record[90 + k]);
  EXPECT_EQ(size, plain.size());
}

// The record is the file's last 128 bytes whatever the screen's size: a
// size byte of 0x0A (a 14-choice screen of 2,584 bytes) is no line end.
TEST(Sauce, TheRecordIsTheLast128Bytes) {
  // Fourteen choices make the screen whose size is 2,584, or 0x0A18. Stored lowest byte first that
  // is 18 0A 00 00, so the record holds a byte equal to a line feed. Code that treated the record
  // as text could add a byte there and push it off its place.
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
    // Found from the end of the file, as a reader of such records finds it, and not from the known
    // size of the screen. A byte added or lost anywhere in the record would move "SAUCE00" away
    // from the start.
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
  // The first case turns UTF-8 into one byte a character: C3 B6 becomes 0x94 and E2 96 91 becomes
  // 0xB0. The others are refused, each with its own reason: a control character, a character the
  // code page does not have, and a byte that no UTF-8 text contains.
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
      // The author's field begins at byte 42 of the record. Only the length of the expected name
      // is compared, so the spaces after it are left out.
      EXPECT_EQ(ans.substr(ans.size() - 128 + 42, c.author_field.size()), c.author_field);
    } else {
      EXPECT_EQ(result.err, c.error + kTryHelp) << c.args[0];
      EXPECT_FALSE(exists(files, "MAIN.ANS"));
    }
  }
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  // The name itself is fine here; the error is that there would be no record to put it in.
  const auto alone = run_on(files, {"-q", "--author=Sysop", "MAIN.DAT"});
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.err, "glymora: --author and --group go with --sauce\n" + kTryHelp);
}

// SOURCE_DATE_EPOCH is decimal seconds from 1970 to 9999, or an error: a
// date that cannot be read is not quietly another one.
TEST(Sauce, SourceDateEpochIsCheckedAndWritten) {
  // An empty date stands for a refusal. 253402300799 is the last second of the year 9999 in UTC,
  // so one more is out of range because the record's year has four digits. A space before the
  // number or a line feed after it is refused too: the whole value has to be digits.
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
      // Looks for the reason only, since the message may show the faulty value as well. The check
      // after it proves that a bad date stops the menu instead of leaving one without a record.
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
  // The other tests hand the date in through Environment. This one sets a real variable for
  // support::run_glymora, so it covers the step from the process's environment to the record.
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
  // Passes calls on to the real file system except for the one told to fail, so the run works on
  // the files in the ScratchDir. The first write gets ENOSPC, and the RIP file is the first to be
  // written.
  support::FaultyFiles files(system_files());
  files.fail(support::FileCall::write, ENOSPC);
  const int status = run({"-q", dir / "MENU.DAT"}, terminal, files);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(terminal.output, "\nCannot write output RIPfile " + (dir / "MENU.RIP") + "\n");
  EXPECT_EQ(terminal.errors, "glymora: " + (dir / "MENU.RIP") + ": No space left on device\n");
  // The TXT file comes after the RIP file in the writers' order. Its absence shows that the menu
  // ended at the first failure.
  EXPECT_FALSE(support::exists(dir / "MENU.TXT"));
  // With -q nobody is asked to press a key, on the way out of a failure as well.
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
  // The two menus differ only in the hotkey, X or F, for the label "Files". Standard output must
  // be the same for both, which shows that the warning neither goes there nor changes what is
  // said.
  EXPECT_EQ(warned.out, good.out);
  EXPECT_EQ(warned.err,
            "glymora: MAIN.DAT:4: warning: label \"Files\" does not contain its hotkey 'X'; the "
            "RIP button cannot "
            "highlight it\n");
  EXPECT_EQ(good.err, "");
}

// inotify's limits are named as what they are, not as a full disk.
TEST(Driver, WatchLimitsAreNamed) {
  // The system reports a full watch limit with ENOSPC, whose usual text speaks of no space on the
  // device, and a full instance limit with EMFILE. The same ENOSPC keeps its usual text when a
  // write fails, so the wording depends on the call as well as on the number.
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
  // Makes the old file look like one with a second hard link. Such a file is written in place,
  // since renaming a new one over it would leave the other name with the old bytes.
  files.report("MENU.RIP", [](FileStatus& st) { st.links = 2; });
  files.fail(support::FileCall::write_at, EIO, "MENU.RIP", 700);
  EXPECT_EQ(run({"-q", dir / "MENU.DAT"}, terminal, files), 2);
  EXPECT_EQ(terminal.output, "\nCannot write output RIPfile " + (dir / "MENU.RIP") + "\n");
  EXPECT_EQ(terminal.errors, "glymora: " + (dir / "MENU.RIP") + ": Input/output error\nglymora: " +
                                 (dir / "MENU.RIP") + ": its old bytes are back\n");
  // After a write in place there is no untouched old file to fall back on, so the old bytes had to
  // be kept and put back. The second line of the message tells the operator that this was done.
  EXPECT_EQ(support::read_file(dir / "MENU.RIP"), "the board's menu");
}

}  // namespace
}  // namespace glymora

namespace glymora {
namespace {

// A definition glymora wrote is replaced; one changed by hand stays, and
// the new one goes beside it; -n reads an existing one against the art.
TEST(BoardDefinitions, ChangedByHandStaysAndCheckComparesWithTheArt) {
  // One menu goes through four runs: a first definition, new keys over an unchanged one, new
  // output beside an edited one, and at last a check with -n. Each step uses the files that the
  // step before it left.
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
  // The definition of the first run was still as glymora wrote it, so it was replaced directly. A
  // file ending in .new at this point would mean that glymora did not know its own work.
  EXPECT_FALSE(exists(files, "main.mnu.json.new"));

  std::string edited = second;
  // Replaces the 8 letters of "Download" and leaves the rest, mark included, as it was. The file
  // still shows that glymora wrote it but no longer fits its mark, which is the case "changed
  // since glymora wrote it" and not "not glymora's".
  edited.replace(edited.find("Download"), 8, "Upload");
  files.add_file("main.mnu.json", edited);
  run = run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"});
  // Success and not 3: this file began as glymora's own. The code 3 is kept for a definition it
  // did not write, as OneNotGlymorasStaysAndTheExitCodeSaysSo shows.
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
  // With -n the definition on disk is compared with the art. F was renamed to X in the file, so
  // the check finds one key that lost its binding and one binding without a choice. Both are
  // warnings, and the status stays 0.
  run = run_on(files, {"-n", "--board=wwiv", "MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "glymora: main.mnu.json: warning: key 'F' (Files) is in the art but not bound here\n"
            "glymora: main.mnu.json: warning: key 'X' is bound here but the art does not show "
            "it\n");
  EXPECT_EQ(files.all_files(), before);
}

// A --cp437 menu in UTF-8 whose hotkey is beyond ASCII: Ü, the menu's code
// page 437 byte 0x9A.
const std::string kUmlautMenu =
    "15\n\xC3\x9C"
    "bersicht\n(\xC3\x9C)\n\xC3\x9C"
    "bersicht\nAlles\n(M)\nMail\nd\n";

// A hotkey beyond ASCII that a definition binds is read back by -n from
// every board's every form, whether it holds UTF-8 or bytes.
TEST(BoardDefinitions, CheckReadsBackKeysBeyondAscii) {
  for (const Generator& g : generators())
    for (const bool lightbar : {false, true}) {
      // A board need not have both forms: Icy Board has its own menu only with --lightbar, and
      // WWIV has none for it. Such a form is skipped. A new board in generators() is covered
      // without a change here.
      if (!(lightbar ? g.lightbar : g.plain).generate) continue;
      MemoryFiles files;
      files.add_file("HAUPT.DAT", kUmlautMenu);
      files.add_file("HAUPT.KEYS", "M mail\n\xC3\x9C who\n");
      std::vector<std::string> args = {"-q", "--cp437", "--board=" + std::string(g.board)};
      if (lightbar) args.push_back("--lightbar");
      args.push_back("HAUPT.DAT");
      ASSERT_EQ(run_on(files, args).status, 0) << g.board;
      // The same command line again with -n in place of -q, so the check reads back what the run
      // before it has just written.
      args.front() = "-n";
      const auto check = run_on(files, args);
      EXPECT_EQ(check.status, 0) << g.board;
      // These two words end both warnings, "not bound here" and "is bound here", or stand in them,
      // so one search rules out a missing key as well as an extra one.
      EXPECT_EQ(check.err.find("bound here"), std::string::npos) << g.board << ": " << check.err;
    }
}

// A key beyond ASCII and its label are named in the definition's warnings
// as the operator's terminal shows them, whether the board's file holds
// UTF-8 (Talisman) or code page 437 bytes (Mystic).
TEST(BoardDefinitions, KeysBeyondAsciiNamedAsTheTerminalShowsThem) {
  const std::string u = "'\xC3\x9C'", a = "'\xC3\x84'";  // 'Ü' and 'Ä'
  for (const char* board : {"talisman", "mystic"}) {
    MemoryFiles files;
    files.add_file("HAUPT.DAT", kUmlautMenu);
    files.add_file("HAUPT.KEYS", "M mail\n\xC3\x9C who\n");
    const auto made = run_on(files, {"-q", "--cp437", "--board", board, "HAUPT.DAT"});
    ASSERT_EQ(made.status, 0) << board;
    // Only Talisman's warning is compared in this step, because it has no command for who. Its
    // text holds the key and the label in UTF-8.
    if (std::string(board) == "talisman")
      EXPECT_NE(made.err.find("glymora: haupt.toml: warning: key " + u +
                              " (\xC3\x9C"
                              "bersicht): talisman has no command for who"),
                std::string::npos)
          << made.err;
    // The art now shows another key than the one its definition binds, and
    // NAME.KEYS binds it no longer.
    files.add_file("HAUPT.KEYS", "M mail\n");
    // The new datafile shows Ä where the definition of the run before still binds Ü. The check
    // therefore has to name one letter from the art and one read out of the board's file.
    files.add_file("HAUPT.DAT",
                   "15\nMen\xC3\xBC\n(\xC3\x84)\n\xC3\x84"
                   "ndern\nd\n(M)\nMail\nd\n");
    const auto check = run_on(files, {"-n", "--cp437", "--board", board, "HAUPT.DAT"});
    // Picks the definition's extension by the board's first letter: t for talisman gives .toml,
    // otherwise mystic's .mnu.
    const std::string file = std::string("glymora: haupt.") + (board[0] == 't' ? "toml" : "mnu");
    EXPECT_NE(check.err.find(file + ": warning: key " + a +
                             " (\xC3\x84"
                             "ndern) is in the art but not bound here\n" +
                             file + ": warning: key " + u +
                             " is bound here but the art does not show it\n"),
              std::string::npos)
        << board << ": " << check.err;
  }
}

// NAME.KEYS is what a board's definition is made from: its faults are
// said where one is written, and not in a run that writes none.
TEST(BoardDefinitions, KeysSaidOfOnlyWhereADefinitionIsMade) {
  // Icy Board is in the table twice: without --lightbar it writes the art alone and does not read
  // the key file, with it a definition is made and the fault is reported. A plain -n makes no
  // definition either and says nothing.
  for (const auto& [args, said] : {std::pair{std::vector<std::string>{"-q"}, false},
                                   {{"-q", "--board=icyboard"}, false},
                                   {{"-n"}, false},
                                   {{"-q", "--board=wwiv"}, true},
                                   {{"-q", "--board=icyboard", "--lightbar"}, true}}) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    files.add_file("MAIN.KEYS", "Z goodbye\nM messagez\n");
    std::vector<std::string> line = args;
    // Appended to a copy, which also makes line[1] valid for the cases that hold a single option;
    // there it is the datafile's name.
    line.push_back("MAIN.DAT");
    const auto run = run_on(files, line);
    EXPECT_EQ(run.status, 0) << line[1];
    EXPECT_EQ(run.err.find("glymora: MAIN.KEYS:2: warning: \"messagez\"") != std::string::npos,
              said)
        << line.size() << " " << line[1] << "\n"
        << run.err;
  }
}

// A NAME.KEYS that is there and cannot be read is no empty one: where the
// board's definition is made or compared, the menu fails and nothing of it
// is written, so the working definition stays; elsewhere nothing is said
// of it.
TEST(BoardDefinitions, KeysThatCannotBeReadFailTheMenu) {
  using support::FaultyFiles;
  using support::FileCall;
  // The function pointer takes both layers, because some faults are made by changing the files in
  // memory and others by making a call fail. The lambdas in the table capture nothing, which is
  // what lets them become plain function pointers.
  struct Case {
    const char* name;
    std::string datafile, keys;
    void (*unreadable)(MemoryFiles&, FaultyFiles&, const std::string& keys);
    std::string why;
  };
  // For the FIFO the status says that it is not a regular file, and opening it would fail with
  // ENXIO. Expecting "not a regular file" as the reason proves that the status is asked before the
  // open. The file over the limit has 1,048,577 bytes, one more than 1 MiB.
  const Case cases[] = {
      {"permission denied", "MAIN.DAT", "MAIN.KEYS",
       [](MemoryFiles&, FaultyFiles& f, const std::string& k) {
         f.fail_always(FileCall::open_read, EACCES, k);
       },
       "Permission denied"},
      {"a read that fails", "MAIN.DAT", "MAIN.KEYS",
       [](MemoryFiles&, FaultyFiles& f, const std::string& k) {
         f.fail_always(FileCall::read, EIO, k);
       },
       "Input/output error"},
      {"a directory, named in the datafile's case", "main.dat", "main.keys",
       [](MemoryFiles& m, FaultyFiles&, const std::string& k) { m.add_folder(k); },
       "Is a directory"},
      // Never opened: a FIFO nobody writes would be waited on for ever.
      {"a FIFO or a device", "MAIN.DAT", "MAIN.KEYS",
       [](MemoryFiles&, FaultyFiles& f, const std::string& k) {
         f.report(k, [](FileStatus& st) { st.regular = false; });
         f.fail_always(FileCall::open_read, ENXIO, k);
       },
       "not a regular file"},
      {"over the size limit", "MAIN.DAT", "MAIN.KEYS",
       [](MemoryFiles& m, FaultyFiles&, const std::string& k) {
         m.add_file(k, std::string((1u << 20) + 1, '#'));
       },
       "File too large"},
  };
  for (const Case& c : cases)
    for (const std::vector<std::string>& board : {std::vector<std::string>{"-q", "--board=wwiv"},
                                                  {"-n", "--board=wwiv"},
                                                  {"-q", "--board=enigma", "--lightbar"},
                                                  {"-q"}}) {
      const std::string what = std::string(c.name) + ", " + board.back();
      MemoryFiles memory;
      memory.add_file(c.datafile, support::kWorkedExample);
      memory.add_file(c.keys, "F files\nM messages\n");
      std::vector<std::string> args = board;
      args.push_back(c.datafile);
      // The one row with a single option, -q, is the run without a board. It reads no key file, so
      // each of the faults must go unnoticed there.
      const bool definition = board.size() > 1;
      if (definition) {  // the working definition, and its art
        // The set-up run has to write even for the -n row, so its first option becomes -q for a
        // moment and is put back afterwards.
        args.front() = "-q";
        ASSERT_EQ(run_on(memory, args).status, 0) << what;
        args.front() = board.front();
      }
      // Made after the set-up run, so that the working definition and its art could be written
      // without a fault.
      FaultyFiles files(memory);
      c.unreadable(memory, files, c.keys);
      // Taken after the fault is set, because some faults replace the key file itself. Taken
      // earlier, the copy would differ from the end state although the run wrote nothing.
      const auto before = memory.all_files();
      memory.written.clear();
      const auto run = run_on(files, args);
      const std::string reason = "glymora: " + c.keys + ": " + c.why + "\n";
      // Without a board the menu is made as usual and nothing is said. The rest of the loop is for
      // runs in which the definition matters: those fail with 2 and leave all files as they were,
      // the art too.
      if (!definition) {
        EXPECT_EQ(run.status, 0) << what;
        EXPECT_EQ(run.err, "") << what;
        EXPECT_FALSE(memory.written.empty()) << what;
        continue;
      }
      EXPECT_EQ(run.status, 2) << what;
      EXPECT_EQ(run.out, "\nCannot read input key file " + c.keys + "\n") << what;
      EXPECT_EQ(run.err, reason) << what;
      EXPECT_TRUE(memory.all_files() == before) << what;
      EXPECT_TRUE(memory.written.empty()) << what;
    }
}

// A definition that is not glymora's (the board's stock one, or one made by
// hand) stays, and the board shows the new art with its old keys: said
// plainly, and with a NAME.KEYS, whose keys the board then lacks, exit 3.
// Among several datafiles a failure outranks it, and it a refusal.
TEST(BoardDefinitions, OneNotGlymorasStaysAndTheExitCodeSaysSo) {
  struct Case {
    const char* name;
    std::vector<std::string> datafiles;
    bool keys;  // MAIN.KEYS says what each key does
    std::function<void(MemoryFiles&)> setup;
    int status;
    std::string err;
  };
  const std::string definition = "menus/wwiv/main.mnu.json";
  // Puts a definition in place that has no mark of glymora's. It is used by several rows of the
  // table and once more after the loop.
  auto stock = [&](MemoryFiles& files) { files.add_file(definition, "{ \"menu\": {} }\n"); };
  const std::string stays =
      "so it stays and the board shows the new art with its old keys; "
      "compare main.mnu.json.new\n";
  const std::string foreign =
      "glymora: " + definition + ": not glymora's (the board's own, or made by hand), " + stays;
  // The same kept definition gives 3 with a key file and 0 without, since without one no keys were
  // asked for that the board now lacks. In the mixed runs the code does not depend on the order: a
  // refused menu beside it leaves 3, and a failed one gives 2 whether it comes before or after.
  const Case cases[] = {
      {"the board's own", {"MAIN.DAT"}, true, stock, 3, foreign},
      {"the board's own, and no NAME.KEYS",
       {"MAIN.DAT"},
       false,
       stock,
       0,
       "glymora: MAIN.KEYS: warning: there is none, so every choice of the menu gets a "
       "placeholder that says it is not set up yet\n" +
           foreign},
      {"a folder",
       {"MAIN.DAT"},
       true,
       [&](MemoryFiles& files) { files.add_folder(definition); },
       3,
       "glymora: " + definition + ": cannot be read (Is a directory), " + stays},
      {"glymora's, changed by hand",
       {"MAIN.DAT"},
       true,
       [&](MemoryFiles& files) {
         // The program itself makes the definition that is then edited, so the file carries a
         // genuine mark. An ASSERT inside the lambda ends the lambda only, not the test.
         ASSERT_EQ(run_on(files, {"-q", "--board=wwiv", "-o", "menus/wwiv", "MAIN.DAT"}).status, 0);
         std::string edited = files.contents(definition).value_or("");
         edited.replace(edited.find("ListFiles"), 9, "Upload");
         files.add_file(definition, edited);
       },
       0,
       "glymora: " + definition + ": changed since glymora wrote it, so it stays; the new one is " +
           definition + ".new\n"},
      {"after a refused menu", {"WIDE.DAT", "MAIN.DAT"}, true, stock, 3, kWideWarning + foreign},
      {"before a failed one",
       {"MAIN.DAT", "NONE.DAT"},
       true,
       stock,
       2,
       foreign + "glymora: NONE.DAT: No such file or directory\n"},
      {"after a failed one",
       {"NONE.DAT", "MAIN.DAT"},
       true,
       stock,
       2,
       "glymora: NONE.DAT: No such file or directory\n" + foreign},
  };
  std::string wide = "1\nWide\n";
  for (char k : std::string("ABCDE"))
    wide += std::string("(") + k + ")\n" + k + "bcdefgh\n" + std::string(20, 'd') + "\n";
  for (const Case& c : cases) {
    MemoryFiles files;
    files.add_folder("menus");
    files.add_folder("menus/wwiv");
    files.add_file("MAIN.DAT", support::kWorkedExample);
    files.add_file("WIDE.DAT", wide);
    if (c.keys) files.add_file("MAIN.KEYS", "F files\nM messages\n");
    // After the inputs are there, because one of the set-ups runs the program on them.
    c.setup(files);
    const std::optional<std::string> before = files.contents(definition);
    std::vector<std::string> args = {"-q", "--board=wwiv", "-o", "menus/wwiv"};
    args.insert(args.end(), c.datafiles.begin(), c.datafiles.end());
    const auto run = run_on(files, args);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(files.contents(definition), before) << c.name;
    EXPECT_EQ(files.contents("MAIN.DAT"), support::kWorkedExample) << c.name;
    // The new definition is written beside the kept one in each case, with glymora's mark in it.
    // By that mark a later run knows it may replace the file.
    EXPECT_NE(files.contents(definition + ".new").value_or("").find("glymora-hash:"),
              std::string::npos)
        << c.name;
    // The art is replaced although the definition is not, which is why the message says that the
    // board shows the new art with its old keys.
    EXPECT_TRUE(exists(files, "menus/wwiv/main.ans")) << c.name;
  }
  // Standard output that cannot be written is a failure, which outranks it.
  MemoryFiles files;
  files.add_folder("menus");
  files.add_folder("menus/wwiv");
  files.add_file("MAIN.DAT", support::kWorkedExample);
  files.add_file("MAIN.KEYS", "F files\nM messages\n");
  stock(files);
  support::RecordingTerminal terminal;
  // The run has no -q, so it has banners to print, and printing them fails. The kept definition
  // alone would give 3; the lost output makes it 2.
  terminal.output_error = EPIPE;
  EXPECT_EQ(run({"--board=wwiv", "-o", "menus/wwiv", "MAIN.DAT"}, terminal, files), 2);
}

// A NAME.new the operator changed (merging it by hand, say) stays too: the
// new one goes to the first of NAME.new.1 to .9 that is free or glymora's
// own; with every one of them changed no file of the menu is replaced.
TEST(BoardDefinitions, AnEditedNewOneStaysToo) {
  // Leads one menu through the names for a new definition in turn: first NAME.new, then NAME.new.1
  // once the first is edited, then NAME.new.1 again while it is still glymora's, and at last no
  // name left.
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  files.add_file("MAIN.KEYS", "F files\nM messages\n");
  files.add_file("main.mnu.json", "{ \"menu\": {} }\n");
  ASSERT_EQ(run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"}).status, 3);
  std::string merged = files.contents("main.mnu.json.new").value_or("");
  ASSERT_NE(merged.find("ListFiles"), std::string::npos);
  // The edit makes the file the operator's. From here on it must keep these bytes through all
  // later runs.
  merged.replace(merged.find("ListFiles"), 9, "Upload");
  files.add_file("main.mnu.json.new", merged);

  files.add_file("MAIN.KEYS", "F download\nM messages\n");
  auto run = run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err,
            "glymora: main.mnu.json: not glymora's (the board's own, or made by hand), so it "
            "stays and the board shows the new art with its old keys; compare "
            "main.mnu.json.new.1\n"
            "glymora: main.mnu.json.new: changed by hand, so it stays too\n");
  EXPECT_EQ(files.contents("main.mnu.json.new"), merged);
  const std::string next = files.contents("main.mnu.json.new.1").value_or("");
  EXPECT_NE(next.find("Download"), std::string::npos);

  // glymora's own NAME.new.1 is replaced the next time.
  files.add_file("MAIN.KEYS", "F who\nM messages\n");
  run = run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(files.contents("main.mnu.json.new"), merged);
  // The key file changed from download to who, so the content must differ. Together with the
  // missing .new.2 this shows that the file was replaced and not passed over.
  EXPECT_NE(files.contents("main.mnu.json.new.1"), next);
  EXPECT_FALSE(exists(files, "main.mnu.json.new.2"));

  // Takes all nine numbered names with files that are not glymora's. NAME.new is still the edited
  // one from above, so all ten possible names are in use.
  for (int k = 1; k <= 9; ++k)
    files.add_file("main.mnu.json.new." + std::to_string(k), "// the operator's own\n");
  // A new title makes the art different from the one on disk. Without this change, art written in
  // spite of the failure would have the same bytes and could go unnoticed.
  files.add_file("MAIN.DAT",
                 "15\nStarport\n(F)\nFiles\nFile areas\n(M)\nMessages\nMessage areas\n");
  const auto before = files.all_files();
  files.written.clear();
  run = run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "\nCannot create output definition file main.mnu.json.new\n");
  EXPECT_EQ(run.err,
            "glymora: main.mnu.json.new: changed by hand, as are main.mnu.json.new.1 to .9: move "
            "one away\n");
  EXPECT_TRUE(files.written.empty());
  EXPECT_EQ(files.all_files(), before);
}

// A definition too big to be glymora's is not read to its end, and stays.
TEST(BoardDefinitions, OneThatCannotBeReadStays) {
  MemoryFiles files;
  files.add_file("MAIN.DAT", support::kWorkedExample);
  // 3 MiB of spaces, far more than a definition for a menu needs. There is no key file in this
  // test, so keeping the file gives 0 and not 3.
  const std::string big(3u << 20, ' ');
  files.add_file("main.mnu.json", big);
  auto run = run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("main.mnu.json: not glymora's (the board's own, or made by hand), so "
                         "it stays and the board shows the new art with its old keys; compare "
                         "main.mnu.json.new\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(files.contents("main.mnu.json"), big);
  EXPECT_TRUE(exists(files, "main.mnu.json.new"));
}

// A menu's files change together, its definition included: when one of
// them cannot be made, or the generator cannot hold the menu in its
// format, no file of the menu is replaced and the run says which and why.
TEST(BoardDefinitions, OneThatCannotBeWrittenChangesNoFileOfTheMenu) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string folder;  // where the outputs go, "" or ending in /
    std::string art;     // the ANS file, which holds the menu's old bytes
    std::function<void(MemoryFiles&, support::FaultyFiles&)> setup;
    std::string out, err;
  };
  // Three places where a definition can fail: its name is taken by a folder, the space for writing
  // in place cannot be reserved, and the board's format has no way to hold the path. In the
  // second, the report of two links is what makes glymora write in place, and the reserve fails
  // before any old byte is touched.
  const Case cases[] = {
      {"the new one's name is a folder",
       {"--board=wwiv"},
       "",
       "main.ans",
       [](MemoryFiles& files, support::FaultyFiles&) {
         files.add_file("main.mnu.json", "{}\n");
         files.add_folder("main.mnu.json.new");
       },
       "Cannot create output definition file main.mnu.json.new",
       "glymora: main.mnu.json.new: Is a directory\n"},
      {"no room for it, written in place",
       {"--board=wwiv"},
       "",
       "main.ans",
       [](MemoryFiles& files, support::FaultyFiles& faulty) {
         // glymora's own from an earlier run, hard-linked into the board.
         ASSERT_EQ(run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"}).status, 0);
         files.add_file("MAIN.KEYS", "F download\nM messages\n");
         faulty.report("main.mnu.json", [](FileStatus& st) { st.links = 2; });
         faulty.fail(support::FileCall::reserve, ENOSPC, "main.mnu.json");
       },
       "Cannot write output definition file main.mnu.json",
       "glymora: main.mnu.json: No space left on device\n"},
      {"a folder's comma, which ends a field of PCBoard's option line",
       {"--board=pcboard", "-o", "out,x"},
       "out,x/",
       "MAING",
       [](MemoryFiles& files, support::FaultyFiles&) { files.add_folder("out,x"); },
       "Cannot write output definition file out,x/MAIN.MNU",
       "glymora: out,x/MAIN.MNU: the display file's path holds a comma, which ends a field of "
       "a .MNU line\n"},
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    // Wraps the same files, so faults set through it apply to the run under test only. A set-up
    // that needs an earlier run goes to the files directly and is not hit by them.
    support::FaultyFiles faulty(files);
    files.add_file("MAIN.DAT", support::kWorkedExample);
    files.add_file("MAIN.KEYS", "F files\nM messages\n");
    c.setup(files, faulty);
    // The art a caller sees now, which the run would change.
    files.add_file(c.folder + c.art, "the board's menu");
    files.add_file("MAIN.DAT",
                   "15\nStarport\n(F)\nFiles\nFile areas\n(M)\nMessages\nMessage areas\n");
    const auto before = files.all_files();
    files.written.clear();
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("MAIN.DAT");
    const auto run = run_on(faulty, args);
    EXPECT_EQ(run.status, 2) << c.name;
    EXPECT_EQ(run.out, "\n" + c.out + "\n") << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_TRUE(files.written.empty()) << c.name;
    // The art could have been written without trouble in each case. That it kept its old bytes
    // shows that all files of the menu are prepared before the first is replaced.
    EXPECT_EQ(files.all_files(), before) << c.name;
  }
}

// The placeholder names WWIV's menu set by its folder's own name, however
// -o spells the folder.
TEST(BoardDefinitions, WwivMenuSetNamedHoweverTheFolderIsSpelt) {
  for (const char* out :
       {"menus/glyset", "menus/glyset/", "menus/glyset//", "menus/glyset/.", "menus/glyset/x/.."}) {
    MemoryFiles files;
    files.add_file("MAIN.DAT", support::kWorkedExample);
    files.add_file("MAIN.KEYS", "F files\n");
    files.add_folder("menus/glyset");
    // Needed for the last spelling, which goes into x and out again. All five spellings mean the
    // same folder, and the name to find is glyset, not x, a dot or an empty string.
    files.add_folder("menus/glyset/x");
    const auto run = run_on(files, {"-q", "--board=wwiv", "-o", out, "MAIN.DAT"});
    EXPECT_EQ(run.status, 0) << out;
    // Without a folder for the menu set the run warns that notset.msg is not where WWIV looks, as
    // one row of CommandLines shows. Here the folder is known, so no such warning may come.
    EXPECT_EQ(run.err.find("main.mnu.json: warning"), std::string::npos) << out << run.err;
    std::string path = std::string(out) + "/main.mnu.json";
    EXPECT_NE(files.contents(path).value_or("").find("\"../menus/glyset/notset.msg\""),
              std::string::npos)
        << out;
  }
}

// A run without --layout=narrow keeps the width screens an earlier narrow
// run left beside the menu current, or names them where it cannot.
TEST(BoardDefinitions, WidthScreensBesideKeptCurrent) {
  // The second set of files shows what a narrow run makes of the changed datafile. The first set
  // must reach the same bytes by a run without that layout, only because its narrow screens were
  // already there.
  MemoryFiles files, fresh;
  for (MemoryFiles* f : {&files, &fresh}) f->add_file("MAIN.KEYS", "F files\n");
  files.add_file("MAIN.DAT", support::kWorkedExample);
  ASSERT_EQ(run_on(files, {"-q", "--board=wwiv", "--layout=narrow", "MAIN.DAT"}).status, 0);
  const std::string changed = "15\nNew Menu\n(F)\nFiles\nFile areas\n";
  files.add_file("MAIN.DAT", changed);
  fresh.add_file("MAIN.DAT", changed);
  ASSERT_EQ(run_on(fresh, {"-q", "--board=wwiv", "--layout=narrow", "MAIN.DAT"}).status, 0);
  auto run = run_on(files, {"-q", "--board=wwiv", "MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* name : {"main.ans", "main.40.ans", "main.40.msg", "main.80.ans", "main.80.msg"})
    EXPECT_EQ(files.contents(name), fresh.contents(name)) << name;

  files.add_file("MAIN.DAT", "15\nOld Menu\n(F)\nFiles\nFile areas\n");
  const auto before = files.contents("main.40.ans");
  // The large layout has no 40-column form, so the old screens cannot be made again. They are
  // named in a warning and left alone, the 80-column ones with them, since WWIV would show them
  // before main.ans.
  run = run_on(files, {"-q", "--board=wwiv", "--layout=large", "MAIN.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "glymora: main.40.ans, main.40.msg, main.80.ans, main.80.msg: warning: an earlier "
            "menu's screens for other widths, which wwiv shows in place of main.ans; not made "
            "again, since the layout has no 40-column screens: remove them\n");
  EXPECT_EQ(files.contents("main.40.ans"), before);
}

// menu NAME names a datafile beside this one, found as the boards fold the
// case of menu names: as written, upper- or lower-cased, with .DAT or .dat.
TEST(BoardDefinitions, MenuOfADatafileThatIsNotThere) {
  struct Case {
    std::string datafile, there, keys, warning;
  };
  // The name is tried as written, in upper and in lower case, each with both extensions. MESSAGES
  // is already in upper case, so two spellings with two extensions give the four names of the
  // warning. In the last row Files.dat is there but is none of the forms of "files", so it is not
  // found.
  const Case cases[] = {
      {"MAIN.DAT", "FILES.DAT", "F menu files\nM messages\n", ""},
      {"MAIN.DAT", "files.dat", "F menu FILES\nM messages\n", ""},
      {"MAIN.DAT", "Files.DAT", "F menu Files\nM messages\n", ""},
      {"main.dat", "FILES.dat", "f menu files\nm messages\n", ""},
      {"MAIN.DAT", "FILES.DAT", "F menu FILES\nM menu MESSAGES\n",
       "glymora: MAIN.KEYS:2: warning: menu MESSAGES: none of MESSAGES.DAT, MESSAGES.dat, "
       "messages.DAT or messages.dat is beside MAIN.DAT\n"},
      // The names in the datafile's case first, as for NAME.KEYS.
      {"main.dat", "Files.dat", "f menu files\nm messages\n",
       "glymora: main.keys:1: warning: menu files: none of files.dat, files.DAT, FILES.dat or "
       "FILES.DAT is beside main.dat\n"},
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    files.add_file(c.datafile, support::kWorkedExample);
    files.add_file(c.there, support::kWorkedExample);
    // The key file's extension follows the case of the datafile, so main.dat goes with main.keys
    // and MAIN.DAT with MAIN.KEYS.
    files.add_file(strip_ext(c.datafile) + (c.datafile[0] == 'm' ? ".keys" : ".KEYS"), c.keys);
    // NAME.KEYS is read where a definition is made from it; the tree's own
    // warning of a menu made by no run is another's.
    auto run = run_on(files, {"-n", "--board=wwiv", c.datafile});
    EXPECT_EQ(run.status, 0) << c.there << ": " << c.keys;
    std::string beside;
    // Keeps only the lines that hold " is beside ", with their line feeds. A hit counts if it lies
    // before the end of the current line; npos is larger than any end, so no hit drops the line.
    for (size_t at = 0, end; at < run.err.size(); at = end + 1) {
      end = run.err.find('\n', at);
      if (run.err.find(" is beside ", at) < end) beside += run.err.substr(at, end + 1 - at);
    }
    EXPECT_EQ(beside, c.warning) << c.there << ": " << c.keys;
  }
}

// With --board a run's menus are one tree: a menu another leads to, with no
// NAME.KEYS, goes back on the keys whose labels say so; one with no way out,
// and a menu NAME the board will not have, are warned about by name.
TEST(BoardDefinitions, EveryMenuOfTheTreeHasAWayOut) {
  // MAIN leads to three menus, each with another state: FILES has no key file but a choice whose
  // text speaks of going back, DOORS has no way out, and OLD is not part of the run. Its own G
  // goodbye is a way out, so MAIN gets no warning.
  MemoryFiles files;
  files.add_folder("out");
  files.add_file("MAIN.DAT",
                 "15\nMain\n(F)\nFiles\nd\n(D)\nDoors\nd\n(O)\nOld\nd\n(G)\nGoodbye\nd\n");
  files.add_file("MAIN.KEYS", "F menu FILES\nD menu DOORS\nO menu OLD\nG goodbye\n");
  files.add_file("FILES.DAT", "15\nFiles\n(D)\nDownload\nd\n(Q)\nQuit\nBack to main menu\n");
  files.add_file("DOORS.DAT", "15\nDoors\n(A)\nAdventure\nd\n");
  files.add_file("OLD.DAT", "15\nOld\n(Q)\nQuit\nd\n");
  const std::vector<std::string> tree = {"-q",       "--board=wwiv", "-o",       "out",
                                         "MAIN.DAT", "FILES.DAT",    "DOORS.DAT"};
  const std::string none =
      "glymora: DOORS.KEYS: warning: there is none, so every choice of the menu gets a "
      "placeholder that says it is not set up yet\n";
  auto run = run_on(files, tree);
  EXPECT_EQ(run.status, 0);
  // The text pins the order as well: first the link that leads nowhere, then the menu without a
  // way out, then the notes on missing key files, FILES before DOORS.
  EXPECT_EQ(run.err,
            "glymora: MAIN.KEYS:3: warning: menu OLD: this run does not make OLD.DAT, and "
            "out/old.mnu.json is not there: unless the board has it elsewhere, the key leads "
            "nowhere; make both in one run\n"
            "glymora: DOORS.DAT: warning: menu DOORS, reached from MAIN.KEYS:2, has no key that "
            "leads out of it (back, goodbye or another menu): a caller there can only hang up; "
            "bind one in DOORS.KEYS\n"
            "glymora: FILES.KEYS: warning: there is none; FILES is reached from MAIN.KEYS:1, so "
            "'Q' (\"Quit\") goes back, as its label says, and every other choice gets a "
            "placeholder that says it is not set up yet\n" +
                none);
  // Checks that the promise in the warning is kept: in the file written for FILES, the key Q
  // really has the command that returns to the menu before.
  const std::string sub = files.contents("out/files.mnu.json").value_or("");
  EXPECT_NE(sub.find("\"item_key\": \"Q\", \"item_text\": \"Quit\", \"visible\": true, "
                     "\"help_text\": \"Back to main menu\", \"log_text\": \"\", "
                     "\"instance_message\": \"\", \"acs\": \"\", \"password\": \"\",\n"
                     "        \"actions\": [ { \"cmd\": \"ReturnFromMenu\""),
            std::string::npos)
      << sub;

  // OLD made by a run of its own: its definition is there. A way out in
  // DOORS.KEYS that leads nowhere but to DOORS itself is none.
  ASSERT_EQ(run_on(files, {"-q", "--board=wwiv", "-o", "out", "OLD.DAT"}).status, 0);
  // DOORS now has a key file, so the note about the missing one goes. The warning about the way
  // out stays, because the only key leads back into the same menu. OLD's warning goes too, as its
  // definition is now in the folder.
  files.add_file("DOORS.KEYS", "A menu DOORS\n");
  run = run_on(files, tree);
  EXPECT_EQ(run.err,
            "glymora: DOORS.DAT: warning: menu DOORS, reached from MAIN.KEYS:2, has no key that "
            "leads out of it (back, goodbye or another menu): a caller there can only hang up; "
            "bind one in DOORS.KEYS\n"
            "glymora: FILES.KEYS: warning: there is none; FILES is reached from MAIN.KEYS:1, so "
            "'Q' (\"Quit\") goes back, as its label says, and every other choice gets a "
            "placeholder that says it is not set up yet\n");

  // A menu no other of the run leads to has no way back it was not given;
  // without --board there is no tree.
  files.add_file("DOORS.KEYS", "A back\n");
  // FILES alone: no menu of this run leads to it, so Q gets the placeholder like the other
  // choices, although its label is the same as before.
  run = run_on(files, {"-q", "--board=wwiv", "-o", "out", "FILES.DAT"});
  EXPECT_EQ(files.contents("out/files.mnu.json").value_or("").find("ReturnFromMenu"),
            std::string::npos);
  EXPECT_EQ(run.err,
            "glymora: FILES.KEYS: warning: there is none, so every choice of the menu gets a "
            "placeholder that says it is not set up yet\n");
  EXPECT_EQ(run_on(files, {"-n", "MAIN.DAT", "FILES.DAT", "DOORS.DAT"}).err, "");
}

// --lightbar: the board's lightbar menu over the plain art, the same bytes
// as without it; ENiGMA's is run by a module of glymora's, which stays
// beside a definition changed by hand.
TEST(BoardDefinitions, LightbarArtBesideThePlainArt) {
  // Two boards that differ in --lightbar alone. The art must be the same for both, since the bar
  // is drawn over the plain screen by the definition and, for ENiGMA, by the module.
  MemoryFiles plain, lit;
  for (MemoryFiles* files : {&plain, &lit}) {
    files->add_file("MAIN.DAT", support::kWorkedExample);
    files->add_file("MAIN.KEYS", "F files\nM messages\n");
  }
  ASSERT_EQ(run_on(plain, {"-q", "--board=enigma", "MAIN.DAT"}).status, 0);
  ASSERT_EQ(run_on(lit, {"-q", "--board=enigma", "--lightbar", "MAIN.DAT"}).status, 0);
  EXPECT_EQ(lit.contents("main.ans"), plain.contents("main.ans"));
  const std::string module = lit.contents("glymoralb.js").value_or("");
  EXPECT_NE(module.find("exports.getModule"), std::string::npos);
  const std::string block = lit.contents("main.hjson").value_or("");
  EXPECT_NE(block.find("art: \"main\"\n      module: \"@userModule:glymoralb\""),
            std::string::npos);

  lit.add_file("MAIN.DAT", "15\nMain Menu\n(F)\nFiles\nFile areas\n");
  lit.add_file("MAIN.KEYS", "F files\n");
  lit.add_file("main.hjson", "// the operator's own\n");
  auto run = run_on(lit, {"-q", "--board=enigma", "--lightbar", "MAIN.DAT"});
  // The menu now has other choices and a definition that is not glymora's. The definition is kept
  // and gives 3, while the module, which is the same for both menus, needs no second copy beside
  // it.
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err,
            "glymora: main.hjson: not glymora's (the board's own, or made by hand), so it stays "
            "and the board shows the new art with its old keys; compare main.hjson.new\n");
  EXPECT_EQ(lit.contents("glymoralb.js"), module);
  EXPECT_FALSE(exists(lit, "glymoralb.js.new"));

  // All three are usage errors and stop before a file is written. The messages say what the option
  // lacks or collides with: no board, a board without such a menu, or a layout without the
  // 80-column screen the bar needs.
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
// every board's lightbar moves over the other choices.
TEST(BoardDefinitions, LightbarPassesOverChoicesWithoutAKey) {
  // Eight entries, of which six get a key. The entry ( ) is a heading, and "bits" has the key b,
  // which the board reads as the B of "Beta". Both stand between choices that can be picked, so a
  // bar that counted entries instead of keys would land on the wrong one.
  const std::string datafile =
      "15\nMain\n(A)\nAlpha\nd\n(B)\nBeta\nd\n(C)\nCost\nd\n(D)\nDelta\nd\n(b)\nbits\nd\n"
      "(E)\nEcho\nd\n( )\nChoose one\n\n(F)\nFox\nd\n";
  const struct {
    const char* board;
    const char* definition;
    std::string err;
  } cases[] = {
      {"enigma", "x.hjson", ""},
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
        // The only warning is the one about the two spellings of B. The heading causes none, and
        // neither does the second pass, which finds the files of the first.
        EXPECT_EQ(run.err,
                  "glymora: X.KEYS: warning: hotkeys 'B' and 'b' are one key on the board, "
                  "which reads keys upper-cased; \"bits\" gets none\n" +
                      c.err)
            << c.board << " " << layout;
        EXPECT_TRUE(exists(files, c.definition)) << c.board << " " << layout;
      }
    }
  // A heading above the choices, in the large layout too.
  MemoryFiles files;
  // The heading is the first entry here, so the bar has to start on the second one. The
  // description of 40 characters is for the large layout.
  files.add_file("X.DAT", "15\nMain\n( )\nChoose one\n\n(A)\nAlpha\n" + std::string(40, 'a') +
                              "\n(B)\nBeta\nb\n");
  files.add_file("X.KEYS", "A files\nB messages\n");
  auto run = run_on(files, {"-q", "--board=enigma", "--lightbar", "--layout=large", "X.DAT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The module's name in the definition shows that the menu is still a lightbar menu and was not
  // turned into a plain one because of the heading.
  EXPECT_NE(files.contents("x.hjson").value_or("").find("@userModule:glymoralb"),
            std::string::npos);
}

// The outputs' folder is locked from before the first old file is read to
// be compared until the last is renamed into place, definition included,
// once for each menu: for new files, for the same bytes again (each old
// file read and left alone) and for new bytes over old ones.
TEST(RunLock, HeldFromTheFirstComparisonToTheLastRename) {
  MemoryFiles memory;
  memory.add_folder("out");
  memory.add_file("MAIN.DAT", support::kWorkedExample);
  memory.add_file("MAIN.KEYS", "F files\nM messages\n");
  support::FaultyFiles files(memory);
  using support::FileCall;
  // The calls that read an old output or change one. Those on paths under out/ must fall between
  // lock and unlock; reading the datafile and the key file is outside this rule.
  const FileCall inside[] = {FileCall::open_read, FileCall::create_temporary,
                             FileCall::open_existing, FileCall::rename};
  for (const char* pass : {"new files", "the same bytes", "new bytes"}) {
    if (std::string(pass) == "new bytes")
      memory.add_file("MAIN.DAT", "1\nOther Menu\n(A)\nAbout\nAbout this board\n");
    // Each pass is judged by its own calls. The files stay, so the second pass meets the bytes of
    // the first and the third one has something to replace.
    files.calls.clear();
    ASSERT_EQ(run_on(files, {"-q", "--board=synchronet", "-o", "out", "MAIN.DAT"}).status, 0)
        << pass;
    const auto& calls = files.calls;
    const auto locked = std::find(calls.begin(), calls.end(),
                                  std::pair{FileCall::lock_file, std::string("out/.glymora.lock")});
    const auto unlocked =
        std::find(calls.begin(), calls.end(),
                  std::pair{FileCall::unlock_file, std::string("out/.glymora.lock")});
    // A lock that was never taken leaves locked at the end of the list, which cannot be less than
    // unlocked, so the test stops here.
    ASSERT_LT(locked, unlocked) << pass;
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const auto& call) { return call.first == FileCall::lock_file; }),
              1)
        << pass;
    int reads = 0, renames = 0;
    for (auto call = calls.begin(); call != calls.end(); ++call) {
      if (call->second.rfind("out/", 0) != 0 ||
          std::find(std::begin(inside), std::end(inside), call->first) == std::end(inside))
        continue;
      // The iterators belong to one vector, so comparing them compares the order of the calls.
      EXPECT_TRUE(locked < call && call < unlocked) << pass << ": " << call->second;
      reads += call->first == FileCall::open_read;
      renames += call->first == FileCall::rename;
    }
    // The definition is looked for every time; the same bytes again are
    // found by reading all four.
    EXPECT_GE(reads, std::string(pass) == "the same bytes" ? 4 : 1) << pass;
    // The second pass must not rename anything: the same bytes are found and the old files stay.
    // In the other two passes at least one file has to be put in place that way.
    EXPECT_EQ(renames > 0, std::string(pass) != "the same bytes") << pass;
  }
}

// The lock another run holds is waited for, and the operator told once; a
// folder that takes no lock file (this user may not write it, or it has no
// room) is written without one, silently, as before; any other failure to
// lock is a warning, and the menu is made all the same.
TEST(RunLock, WaitsSaysSoOrGoesOnWithout) {
  struct Case {
    const char* name;
    int error;  // lock_file fails with it
    bool held_elsewhere;
    std::string err;
  };
  // Three errors pass without a word because such a folder cannot hold a lock file anyway. The
  // others warn that two runs could mix their files. Each case still ends with 0 and a complete
  // menu.
  const Case cases[] = {
      {"another run holds it", 0, true,
       "glymora: out: waiting for another glymora run to finish\n"},
      {"a folder this user may not write", EACCES, false, ""},
      {"a read-only file system", EROFS, false, ""},
      {"no inode left for it", ENOSPC, false, ""},
      {"no locks on this file system", ENOLCK, false,
       "glymora: out/.glymora.lock: No locks available; made without it, so a glymora run at the "
       "same time could mix its files with these\n"},
      {"a folder of that name", EISDIR, false,
       "glymora: out/.glymora.lock: Is a directory; made without it, so a glymora run at the same "
       "time could mix its files with these\n"},
  };
  // The result of a run that nothing disturbs, to compare each case with.
  MemoryFiles alone;
  alone.add_folder("out");
  alone.add_file("MAIN.DAT", support::kWorkedExample);
  ASSERT_EQ(run_on(alone, {"-q", "-o", "out", "MAIN.DAT"}).status, 0);
  for (const Case& c : cases) {
    MemoryFiles memory;
    memory.add_folder("out");
    memory.add_file("MAIN.DAT", support::kWorkedExample);
    support::FaultyFiles files(memory);
    if (c.error) files.fail(support::FileCall::lock_file, c.error);
    files.locks_held_elsewhere = c.held_elsewhere;
    const support::Run run = run_on(files, {"-q", "-o", "out", "MAIN.DAT"});
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    // Compares the whole set of files, with the lock taken or not. It holds in both cases only if
    // the lock leaves nothing behind in this listing.
    EXPECT_EQ(memory.all_files(), alone.all_files()) << c.name;
  }
}

}  // namespace
}  // namespace glymora
