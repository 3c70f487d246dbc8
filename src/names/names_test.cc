#include "names/names.h"

#include <gtest/gtest.h>

#include <utility>

namespace glymora {
namespace {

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

// With an output folder the datafile's own folders go; a board's names are
// cased as that package looks them up, folders left as they are.
TEST(Names, WindowsDeviceNames) {
  for (const char* name : {"AUX.DAT", "nul.dat", "CON", "Prn.TXT", "COM1.DAT", "lpt9.x.dat",
                           "menus/AUX.DAT", "AUX .DAT", "NUL."})
    EXPECT_TRUE(device_name(name)) << name;
  for (const char* name : {"AUXI.DAT", "MAIN.DAT", "COM0.DAT", "COM10.DAT", "LPT.DAT",
                           "AUX/MAIN.DAT", "XNUL.DAT", ".AUX", ""})
    EXPECT_FALSE(device_name(name)) << name;
}

TEST(Names, OutputFolderAndBoardNames) {
  EXPECT_EQ(output_base("menus/MAIN.DAT", ""), "menus/MAIN");
  EXPECT_EQ(output_base("menus/MAIN.DAT", "out"), "out/MAIN");
  EXPECT_EQ(output_base("MAIN.OLD.DAT", "/srv/bbs"), "/srv/bbs/MAIN.OLD");
  const OutputNames pcboard = output_names("Text/Main", find_board("pcboard"));
  EXPECT_EQ(pcboard.rip, "Text/MAINR");
  EXPECT_EQ(pcboard.txt, "Text/MAIN");
  const OutputNames mystic = output_names("Text/Main", find_board("mystic"));
  EXPECT_EQ(mystic.ans, "Text/main.ans");
  EXPECT_EQ(mystic.rip, "");
  EXPECT_EQ(find_board("nosuch"), nullptr);
}

}  // namespace
}  // namespace glymora
