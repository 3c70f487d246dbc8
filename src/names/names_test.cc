/*
 * Pins the naming rules by example, mostly as tables of inputs and expected names run through
 * strip_ext, device_name, folder_name and output_names. The loops stream the input or board into
 * the failure message, and since EXPECT does not stop a test, one wrong row leaves the rows after
 * it checked.
 */
#include "names/names.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

namespace glymora {
namespace {

// "dir/" and "" have no last component and come back unchanged. "a/.menu" keeps its dot because
// that dot opens the component, while ".menu.dat" loses only what starts at its second dot.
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
  // No board is passed, so these are the default names, with upper-case extensions.
  OutputNames names = output_names("MAIN");
  EXPECT_EQ(names.rip, "MAIN.RIP");
  EXPECT_EQ(names.ans, "MAIN.ANS");
  EXPECT_EQ(names.txt, "MAIN.TXT");
}

// With an output folder the datafile's own folders go; a board's names are
// cased as that board looks them up, folders left as they are.
TEST(Names, WindowsDeviceNames) {
  for (const char* name : {"AUX.DAT", "nul.dat", "CON", "Prn.TXT", "COM1.DAT", "lpt9.x.dat",
                           "menus/AUX.DAT", "AUX .DAT", "NUL."})
    EXPECT_TRUE(device_name(name)) << name;
  // "COM10" is five characters long and "COM0" falls below the range of digits. In "AUX/MAIN.DAT"
  // the device name is only a folder, and ".AUX" is cut at its first dot to nothing.
  for (const char* name : {"AUXI.DAT", "MAIN.DAT", "COM0.DAT", "COM10.DAT", "LPT.DAT",
                           "AUX/MAIN.DAT", "XNUL.DAT", ".AUX", ""})
    EXPECT_FALSE(device_name(name)) << name;
}

TEST(Names, OutputFolderAndBoardNames) {
  EXPECT_EQ(output_base("menus/MAIN.DAT", ""), "menus/MAIN");
  EXPECT_EQ(output_base("menus/MAIN.DAT", "out"), "out/MAIN");
  EXPECT_EQ(output_base("MAIN.OLD.DAT", "/srv/bbs"), "/srv/bbs/MAIN.OLD");
  // The suffix joins the upper-cased base directly, "R" for the RIP file and nothing for the text
  // one, while the folder "Text" keeps its case.
  const OutputNames pcboard = output_names("Text/Main", find_board("pcboard"));
  EXPECT_EQ(pcboard.rip, "Text/MAINR");
  EXPECT_EQ(pcboard.txt, "Text/MAIN");
  const OutputNames mystic = output_names("Text/Main", find_board("mystic"));
  EXPECT_EQ(mystic.ans, "Text/main.ans");
  EXPECT_EQ(mystic.rip, "");
  EXPECT_EQ(find_board("nosuch"), nullptr);
}

// A folder's own name, whichever way the path spells it; the current
// directory's only where the path leads there.
TEST(Names, FolderNameAsTheFolderIsKnown) {
  // Each row holds the folder, the current directory and the expected name. For "../../menus/wwiv"
  // in /wwiv/menus/glyset, the two ".." leave just wwiv; menus and wwiv are then added, so the
  // last is wwiv.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"/wwiv/menus/wwiv", "/tmp", "wwiv"},
      {"/wwiv/menus/wwiv/", "/tmp", "wwiv"},
      {"menus/wwiv//", "/wwiv", "wwiv"},
      {"menus/wwiv/.", "/wwiv", "wwiv"},
      {"menus/wwiv/gfiles/..", "/wwiv", "wwiv"},
      {".", "/wwiv/menus/wwiv", "wwiv"},
      {"./", "/wwiv/menus/wwiv/", "wwiv"},
      {"..", "/wwiv/menus/wwiv/gfiles", "wwiv"},
      {"../../menus/wwiv", "/wwiv/menus/glyset", "wwiv"},
      {"menus/wwiv", "", "wwiv"},
      {".", "", ""},
      {"/", "/tmp", ""},
      {"/..", "/tmp", ""},
  };
  for (auto [folder, current, name] : cases)
    EXPECT_EQ(folder_name(folder, current), name) << folder << " in " << current;
}

// The 40-column screens under the names each board looks up for 40
// columns; WWIV also gets the 80-column screen under its width's name.
TEST(Names, FortyColumnNames) {
  struct Case {
    const char* board;
    const char* ans40;
    const char* txt40;
    const char* ans80;
    const char* txt80;
  };
  for (const Case& c : {Case{nullptr, "Main.40.ANS", "Main.40.TXT", "", ""},
                        Case{"synchronet", "main.40col.ans", "main.40col.asc", "", ""},
                        Case{"wwiv", "main.40.ans", "main.40.msg", "main.80.ans", "main.80.msg"},
                        Case{"mystic", "", "", "", ""}, Case{"enigma", "", "", "", ""},
                        Case{"pcboard", "", "", "", ""}, Case{"talisman", "", "", "", ""}}) {
    const OutputNames names = output_names("Main", c.board ? find_board(c.board) : nullptr);
    const std::string board = c.board ? c.board : "default";
    EXPECT_EQ(names.ans40, c.ans40) << board;
    EXPECT_EQ(names.txt40, c.txt40) << board;
    EXPECT_EQ(names.ans80, c.ans80) << board;
    EXPECT_EQ(names.txt80, c.txt80) << board;
    // Only the default names include a 40-column UTF-8 screen; for each board in the table it must
    // be empty.
    EXPECT_EQ(names.utf8_40, c.board ? "" : "Main.40.UTF8.ANS") << board;
  }
}

}  // namespace
}  // namespace glymora
