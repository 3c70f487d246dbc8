#include "driver/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "support/run.h"

namespace glymora {
namespace {

using testing::exists;
using testing::run_glymora;
using testing::ScratchDir;
using testing::write_file;

const std::string kBanner =
    "glymora 1.0.0 - menu maker for bulletin boards, from the Glymora project\n"
    "\n         This utility will create menus for"
    "\n          Computer Bulletin Board Services.\n"
    "\n       Makes RIP, ANSI and ASCII (TXT) screens.\n";

const std::string kTwoItems = "15\nMain Menu\n(F)\nFiles\nFile areas\n(M)\nMessages\nMessage areas\n";

TEST(Names, BaseNameCutsAtFirstDotOfLastComponent) {
  const std::pair<const char*, const char*> cases[] = {
      {"MAIN.DAT", "MAIN"},         {"MAIN", "MAIN"},
      {"./MAIN.DAT", "./MAIN"},     {"dir.v2/MAIN.DAT", "dir.v2/MAIN"},
      {".menu.dat", ".menu"},       {"a/.menu", "a/.menu"},
      {"MAIN.DAT.BAK", "MAIN"},     {"/srv/bbs/menus/ALongMenuName.dat", "/srv/bbs/menus/ALongMenuName"},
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
  write_file(dir / "MAIN.TXT", kTwoItems);
  auto run = run_glymora({"MAIN.TXT"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, kBanner + "\nOutput file MAIN.TXT would replace the input datafile\n");
  EXPECT_EQ(testing::read_file(dir / "MAIN.TXT"), kTwoItems);
  EXPECT_FALSE(exists(dir / "MAIN.RIP"));

  // Through a link the datafile is still recognised, and RIP is named first.
  ASSERT_EQ(symlink("MAIN.TXT", (dir / "LINK.RIP").c_str()), 0);
  auto linked = run_glymora({"LINK.RIP", "ignored"}, dir.path());
  EXPECT_EQ(linked.status, 2);
  EXPECT_EQ(linked.out, kBanner + "\nOutput file LINK.RIP would replace the input datafile\n");
}

}  // namespace
}  // namespace glymora
