#include "driver/driver.h"

#include <gtest/gtest.h>

#include "support/menu.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <vector>

#include "screen/cp437.h"
#include "support/doubles.h"
#include "support/run.h"

namespace glymora {
namespace {

using support::exists;
using support::run_glymora;
using support::ScratchDir;
using support::write_file;

const std::string kBanner = "glymora " GLYMORA_VERSION
                            " - menu maker for bulletin boards, from the Glymora project\n"
                            "\n         This utility will create menus for"
                            "\n          Computer Bulletin Board Services.\n"
                            "\n       Makes RIP, ANSI and ASCII (TXT) screens.\n";

TEST(Names, BaseNameCutsAtLastDotOfLastComponent) {
  const std::pair<const char*, const char*> cases[] = {
      {"MAIN.DAT", "MAIN"},
      {"MAIN", "MAIN"},
      {"./MAIN.DAT", "./MAIN"},
      {"dir.v2/MAIN.DAT", "dir.v2/MAIN"},
      {".menu.dat", ".menu"},
      {"a/.menu", "a/.menu"},
      {"MAIN.OLD.DAT", "MAIN.OLD"},
      {"a.b.c", "a.b"},
      {"menu.v2.dat", "menu.v2"},
      {"dir.v2/.x.y.z", "dir.v2/.x.y"},
      {"MAIN.DAT.BAK", "MAIN.DAT"},
      {"/srv/bbs/menus/ALongMenuName.dat", "/srv/bbs/menus/ALongMenuName"},
      {"dir/", "dir/"},
      {"", ""}};
  for (auto [path, base] : cases) EXPECT_EQ(strip_ext(path), base) << path;
  OutputNames names = output_names("MAIN");
  EXPECT_EQ(names.rip, "MAIN.RIP");
  EXPECT_EQ(names.ans, "MAIN.ANS");
  EXPECT_EQ(names.txt, "MAIN.TXT");
}

TEST(Driver, NoArgumentPrintsUsage) {
  ScratchDir dir;
  auto run = run_glymora({}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, kBanner +
                         "\n------------------------------------------------\n"
                         "\nUsage:  GLYMORA datafile\n"
                         "\nPlease read the documentation file GLYMORA.DOC\n"
                         "\n------------------------------------------------\n\n");
  EXPECT_EQ(run.err, "");
}

TEST(Driver, HelpAndVersionWhereverTheyStand) {
  ScratchDir dir;
  auto version = run_glymora({"--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "glymora " GLYMORA_VERSION "\n");
  for (const auto& args :
       {std::vector<std::string>{"--help"}, {"MAIN.DAT", "-h"}, {"--help", "extra"}}) {
    auto help = run_glymora(args, dir.path());
    EXPECT_EQ(help.status, 0) << args[0];
    EXPECT_EQ(
        help.out.rfind(
            kBanner +
                "\n------------------------------------------------\n\nUsage:  GLYMORA datafile\n",
            0),
        0u);
    EXPECT_NE(help.out.find("Exit codes: 0 the menus were written; 1"), std::string::npos);
    EXPECT_NE(help.out.find("glymora -q *.DAT"), std::string::npos);
    EXPECT_NE(help.out.find("glymora --watch MAIN.DAT"), std::string::npos);
    EXPECT_FALSE(exists(dir / "MAIN.RIP"));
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
const std::string kWideWarning =
    "glymora: WIDE.DAT: longest label 8 (line 4) + longest description 20 (line 5) = 28 "
    "characters; 59 fit in one "
    "column (at most 4 choices), 27 in two: shorten by 1\n";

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
       kWideError,
       kWideError,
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
      {"watch takes one datafile",
       {"-w", "MAIN.DAT", "WIDE.DAT"},
       2,
       {},
       "",
       "",
       "glymora: --watch takes one datafile\n" + kTryHelp},
  };
  std::string wide = "1\nWide\n";
  for (char k : std::string("ABCDE"))
    wide += std::string("(") + k + ")\n" + k + "bcdefgh\n" + std::string(20, 'd') + "\n";
  for (const CommandCase& c : cases) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "out");
    std::filesystem::create_directory(dir / "sub");
    for (const char* name : {"MAIN.DAT", "-odd.dat", "sub/MAIN.DAT"})
      write_file(dir / name, support::kWorkedExample);
    write_file(dir / "WIDE.DAT", wide);
    auto run = run_glymora(c.args, dir.path());
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    auto [first, last] = first_and_last(run.out);
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
    std::vector<std::string> written;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      const std::string name = std::filesystem::relative(entry.path(), dir.path()).string();
      if (entry.is_regular_file() && name.find(".DAT") == std::string::npos && name != "-odd.dat")
        written.push_back(name);
    }
    std::sort(written.begin(), written.end());
    std::vector<std::string> expected = c.written;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected) << c.name;
  }
}

TEST(Driver, SeveralDatafilesEachWithItsOwnMessages) {
  ScratchDir dir;
  write_file(dir / "A.DAT", support::kWorkedExample);
  write_file(dir / "B.DAT", support::kWorkedExample);
  auto run = run_glymora({"A.DAT", "NONE.DAT", "B.DAT"}, dir.path());
  EXPECT_EQ(run.status, 2);
  const std::string prompt = "Press any key to continue...";
  // The start banner once, the prompt after each datafile, the closing banner once.
  EXPECT_EQ(run.out, kBanner + prompt + "\nCannot open input datafile NONE.DAT\n" + prompt +
                         prompt + run.out.substr(run.out.rfind(prompt) + prompt.size()));
  EXPECT_EQ(run.out.find(kBannerLine, 1), std::string::npos);
  EXPECT_TRUE(exists(dir / "A.RIP"));
  EXPECT_TRUE(exists(dir / "B.TXT"));
}

TEST(Driver, DatafileThatCannotBeOpenedOrRead) {
  ScratchDir dir;
  auto missing = run_glymora({"NONE.DAT"}, dir.path());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, kBanner + "\nCannot open input datafile NONE.DAT\n");

  std::filesystem::create_directory(dir / "MENU.D");
  auto directory = run_glymora({"MENU.D"}, dir.path());
  EXPECT_EQ(directory.status, 2);
  EXPECT_EQ(directory.out, kBanner + "\nCannot read input datafile MENU.D\n");
  EXPECT_FALSE(exists(dir / "MENU.RIP"));
}

TEST(Driver, NeverWritesOverTheDatafile) {
  ScratchDir dir;
  write_file(dir / "MAIN.TXT", support::kWorkedExample);
  auto run = run_glymora({"MAIN.TXT"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, kBanner + "\nOutput file MAIN.TXT would replace the input datafile\n");
  EXPECT_EQ(support::read_file(dir / "MAIN.TXT"), support::kWorkedExample);
  EXPECT_FALSE(exists(dir / "MAIN.RIP"));

  // Through a link the datafile is still recognised, and RIP is named first.
  ASSERT_EQ(symlink("MAIN.TXT", (dir / "LINK.RIP").c_str()), 0);
  auto linked = run_glymora({"LINK.RIP"}, dir.path());
  EXPECT_EQ(linked.status, 2);
  EXPECT_EQ(linked.out, kBanner + "\nOutput file LINK.RIP would replace the input datafile\n");
}

std::string dashes() { return std::string(79, '-'); }

TEST(Driver, TooManyButtonsRefusedWithPreview) {
  ScratchDir dir;
  std::string data = "1\nMain\n";
  for (int k = 0; k < 17; ++k) data += "(A)\nAbc\nd\n";
  write_file(dir / "BIG.DAT", data);
  write_file(dir / "BIG.TXT", "earlier");
  auto run = run_glymora({"BIG.DAT"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, kBanner + "\n" + dashes() + "\n\n" + std::string(38, ' ') + "Main\n" +
                         dashes() + "\n" +
                         "\n\n ** ERROR **  Too many buttons to fit on screen\n\n");
  EXPECT_FALSE(exists(dir / "BIG.RIP"));
  EXPECT_FALSE(exists(dir / "BIG.ANS"));
  EXPECT_EQ(support::read_file(dir / "BIG.TXT"), "earlier");
}

TEST(Driver, TooWideRefusedWithPreview) {
  ScratchDir dir;
  // Five items, label width 8, description width 20: too wide for two columns.
  std::string data = "1\nWide\n";
  for (char k : std::string("ABCDE"))
    data += std::string("(") + k + ")\n" + k + "bcdefgh\n" + std::string(20, 'd') + "\n";
  write_file(dir / "WIDE.DAT", data);
  auto run = run_glymora({"WIDE.DAT"}, dir.path());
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
  EXPECT_FALSE(exists(dir / "WIDE.RIP"));
}

TEST(Driver, WritesOutputsBesideTheDatafile) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "menus.d");
  write_file(dir / "menus.d/MAIN.DAT", support::kWorkedExample);
  auto run = run_glymora({"menus.d/MAIN.DAT"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(exists(dir / "menus.d/MAIN.RIP"));
  EXPECT_TRUE(exists(dir / "menus.d/MAIN.TXT"));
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
  const std::pair<const char*, std::map<std::string, std::string>> cases[] = {
      {"synchronet",
       {{"main.rip", "MAIN.RIP"}, {"main.ans", "MAIN.ANS"}, {"main.asc", "MAIN.TXT"}}},
      {"mystic", {{"main.ans", "MAIN.ANS"}, {"main.asc", "MAIN.TXT"}}},
      {"wwiv", {{"main.ans", "MAIN.ANS"}, {"main.msg", "MAIN.TXT"}}},
      {"enigma", {{"main.ans", "MAIN.ANS"}, {"main.asc", "MAIN.TXT"}}},
      {"pcboard", {{"MAINR", "MAIN.RIP"}, {"MAING", "MAIN.ANS"}, {"MAIN", "MAIN.TXT"}}},
      {"talisman", {{"main.ans", "MAIN.ANS"}, {"main.asc", "MAIN.TXT"}}},
  };
  ScratchDir plain;
  write_file(plain / "Main.dat", support::kWorkedExample);
  ASSERT_EQ(run_glymora({"-q", "Main.dat"}, plain.path()).status, 0);
  std::map<std::string, std::string> bytes;
  for (const char* name : {"MAIN.RIP", "MAIN.ANS", "MAIN.TXT"})
    bytes[name] = support::read_file(plain / (std::string("Main") + (name + 4)));
  for (const auto& [board, expected] : cases) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "out");
    write_file(dir / "Main.dat", support::kWorkedExample);
    auto run = run_glymora({"-q", "--board", board, "-o", "out", "Main.dat"}, dir.path());
    EXPECT_EQ(run.status, 0) << board << run.err;
    std::map<std::string, std::string> written;
    for (auto& entry : std::filesystem::directory_iterator(dir / "out"))
      written[entry.path().filename().string()] = support::read_file(entry.path().string());
    std::map<std::string, std::string> wanted;
    for (const auto& [name, like] : expected) wanted[name] = bytes.at(like);
    EXPECT_EQ(written, wanted) << board;
  }
  // ENiGMA½ takes the UTF-8 screen under its own extension.
  {
    ScratchDir dir;
    write_file(dir / "MAIN.DAT", support::kWorkedExample);
    ASSERT_EQ(run_glymora({"-q", "--utf8", "--board=enigma", "MAIN.DAT"}, dir.path()).status, 0);
    EXPECT_EQ(support::read_file(dir / "main.utf8ans"), cp437_to_utf8(bytes.at("MAIN.ANS")));
  }
  // Beside the datafile, and refused like any other menu.
  ScratchDir dir;
  write_file(
      dir / "MAIN.DAT", std::string("1\nT\n") + [] {
        std::string many;
        for (char k = 'A'; k < 'A' + 17; ++k) many += std::string("(") + k + ")\n" + k + "\nd\n";
        return many;
      }());
  EXPECT_EQ(run_glymora({"-q", "-b", "synchronet", "MAIN.DAT"}, dir.path()).status, 1);
  EXPECT_FALSE(exists(dir / "main.ans"));
}

TEST(Boards, ListAndUsageErrors) {
  ScratchDir dir;
  auto list = run_glymora({"--board=list"}, dir.path());
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out.rfind("synchronet  main.rip main.ans main.asc in text/menu/\n", 0), 0u);
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 6);
  auto unknown = run_glymora({"--board=renegade", "MAIN.DAT"}, dir.path());
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err,
            "glymora: unknown board 'renegade'; glymora --board=list names them\n" + kTryHelp);
  auto wwiv = run_glymora({"--sauce", "--board", "wwiv", "MAIN.DAT"}, dir.path());
  EXPECT_EQ(wwiv.status, 2);
  EXPECT_EQ(
      wwiv.err.rfind(
          "glymora: --sauce cannot go with --board wwiv: wwiv sees Ctrl-Z only at a line end", 0),
      0u);
  EXPECT_EQ(wwiv.out, "");
}

// The record's 128 bytes, field by field, behind a Ctrl-Z after the screen.
TEST(Sauce, RecordAfterTheScreen) {
  ScratchDir dir;
  write_file(dir / "MAIN.DAT", support::kWorkedExample);
  ASSERT_EQ(run_glymora({"-q", "MAIN.DAT"}, dir.path()).status, 0);
  const std::string plain = support::read_file(dir / "MAIN.ANS");
  support::RunOptions fixed;
  fixed.env = {{"SOURCE_DATE_EPOCH", "1700000000"}};
  ASSERT_EQ(run_glymora({"-q", "--sauce", "--author=Sysop", "--group", "Starport", "MAIN.DAT"},
                        dir.path(), fixed)
                .status,
            0);
  const std::string ans = support::read_file(dir / "MAIN.ANS");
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
  const std::string shown = dir / "shown.txt";
  ASSERT_EQ(std::system(("ansilove -s " + (dir / "MAIN.ANS") + " > " + shown).c_str()), 0);
  EXPECT_NE(support::read_file(shown).find("Title: Main Menu"), std::string::npos);
  write_file(dir / "PLAIN.ANS", plain);
  ASSERT_EQ(
      std::system(("ansilove -q -o " + (dir / "with.png") + " " + (dir / "MAIN.ANS")).c_str()), 0);
  ASSERT_EQ(
      std::system(("ansilove -q -o " + (dir / "without.png") + " " + (dir / "PLAIN.ANS")).c_str()),
      0);
  EXPECT_EQ(support::read_file(dir / "with.png"), support::read_file(dir / "without.png"));
}

// In process, through the layers' doubles: the fixed message on standard
// output, the reason on standard error, and the run ends there.
TEST(Driver, AFailedWriteGivesItsReason) {
  ScratchDir dir;
  write_file(dir / "MENU.DAT", support::kWorkedExample);
  support::RecordingTerminal terminal;
  support::FaultyFiles files(system_files());
  files.fail(support::FileCall::write, ENOSPC);
  const int status = run({"-q", dir / "MENU.DAT"}, terminal, files);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(terminal.output, "\nCannot write output RIPfile " + (dir / "MENU.RIP") + "\n");
  EXPECT_EQ(terminal.errors, "glymora: " + (dir / "MENU.RIP") + ": No space left on device\n");
  EXPECT_FALSE(exists(dir / "MENU.TXT"));
  EXPECT_EQ(terminal.keys_waited, 0);
}

}  // namespace
}  // namespace glymora
