#include "driver/driver.h"

#include <gtest/gtest.h>

#include "support/menu.h"

#include <filesystem>
#include <vector>
#include <unistd.h>

#include "support/run.h"

namespace glymora {
namespace {

using support::exists;
using support::run_glymora;
using support::ScratchDir;
using support::write_file;

const std::string kBanner =
    "glymora " GLYMORA_VERSION " - menu maker for bulletin boards, from the Glymora project\n"
    "\n         This utility will create menus for"
    "\n          Computer Bulletin Board Services.\n"
    "\n       Makes RIP, ANSI and ASCII (TXT) screens.\n";


TEST(Names, BaseNameCutsAtLastDotOfLastComponent) {
  const std::pair<const char*, const char*> cases[] = {
      {"MAIN.DAT", "MAIN"},         {"MAIN", "MAIN"},
      {"./MAIN.DAT", "./MAIN"},     {"dir.v2/MAIN.DAT", "dir.v2/MAIN"},
      {".menu.dat", ".menu"},       {"a/.menu", "a/.menu"},
      {"MAIN.OLD.DAT", "MAIN.OLD"}, {"a.b.c", "a.b"},
      {"menu.v2.dat", "menu.v2"},   {"dir.v2/.x.y.z", "dir.v2/.x.y"},
      {"MAIN.DAT.BAK", "MAIN.DAT"}, {"/srv/bbs/menus/ALongMenuName.dat", "/srv/bbs/menus/ALongMenuName"},
      {"dir/", "dir/"},             {"", ""}};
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

TEST(Driver, HelpAndVersionOnlyAlone) {
  ScratchDir dir;
  auto version = run_glymora({"--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "glymora " GLYMORA_VERSION "\n");
  auto help = run_glymora({"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind(kBanner + "\n------------------------------------------------\n\nUsage:  GLYMORA datafile\n", 0), 0u);
  EXPECT_NE(help.out.find("Exit codes: 0 the menus were written; 1"), std::string::npos);
  // With another argument it is a datafile's name like any other.
  auto two = run_glymora({"--help", "MAIN.DAT"}, dir.path());
  EXPECT_EQ(two.status, 2);
  EXPECT_EQ(two.out, kBanner + "\nCannot open input datafile --help\n");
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
  auto linked = run_glymora({"LINK.RIP", "ignored"}, dir.path());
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
  EXPECT_EQ(run.out, kBanner + "\n" + dashes() + "\n\n" + std::string(38, ' ') + "Main\n" + dashes() + "\n" +
                         "\n\n ** ERROR **  Too many buttons to fit on screen\n\n");
  EXPECT_FALSE(exists(dir / "BIG.RIP"));
  EXPECT_FALSE(exists(dir / "BIG.ANS"));
  EXPECT_EQ(support::read_file(dir / "BIG.TXT"), "earlier");
}

TEST(Driver, TooWideRefusedWithPreview) {
  ScratchDir dir;
  // Five items, label width 8, description width 20: too wide for two columns.
  std::string data = "1\nWide\n";
  for (char k : std::string("ABCDE")) data += std::string("(") + k + ")\n" + k + "bcdefgh\n" + std::string(20, 'd') + "\n";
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
  EXPECT_EQ(run.out.substr(kBanner.size()), "Press any key to continue...\n" + std::string(
      "glymora " GLYMORA_VERSION " - RIP, ANSI and ASCII menus for bulletin boards\n"
      "Made by the Glymora project.\n"
      "\n"
      "The manual is GLYMORA.DOC, beside the examples in share/doc/glymora,\n"
      "and the manual page: man glymora\n"
      "Thank you for using glymora.\n"));
}

}  // namespace
}  // namespace glymora
