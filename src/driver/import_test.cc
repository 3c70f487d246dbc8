#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "support/doubles.h"
#include "support/in_process.h"
#include "support/run.h"

namespace glymora {
namespace {

using support::MemoryFiles;

using Outcome = support::Run;
using support::run_on;

const std::string kMain = "15\nMain Menu\n(F)\nFiles\nFile areas\n(G)\nGoodbye\nLog off\n";
const std::string kKeys = "F menu FILES\nG goodbye\n] raw wwiv upsub\n";

// WWIV's menu set made by glymora from MAIN.DAT and MAIN.KEYS, in set/.
void add_wwiv_set(MemoryFiles& files) {
  files.add_file("MAIN.DAT", kMain);
  files.add_file("MAIN.KEYS", kKeys);
  files.add_folder("set");
  ASSERT_EQ(run_on(files, {"-q", "--board=wwiv", "-o", "set", "MAIN.DAT"}).status, 0);
}

const std::string kKeysBack =
    "# What each key of MAIN.DAT does, read from wwiv's set/main.mnu.json.\n"
    "F menu FILES\nG goodbye\n# Bound, and shown by no choice of this menu:\n] raw wwiv upsub\n";

// A folder of a board's menus read back: NAME.DAT and NAME.KEYS for each,
// what was written said, and how to make the menus; -n writes nothing.
TEST(ImportRun, AFolderOfMenusBecomesDatafiles) {
  MemoryFiles files;
  add_wwiv_set(files);
  files.add_folder("back");
  files.written.clear();
  EXPECT_EQ(run_on(files, {"-n", "--import", "wwiv", "-o", "back", "set"}).status, 0);
  EXPECT_TRUE(files.written.empty());
  const Outcome run = run_on(files, {"--import", "WWIV", "-o", "back", "set"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "  back/MAIN.DAT and back/MAIN.KEYS from set/main.mnu.json\n"
            "\nMake the menus with:\n  glymora --board wwiv back/MAIN.DAT\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(files.contents("back/MAIN.DAT"), kMain);
  EXPECT_EQ(files.contents("back/MAIN.KEYS"), kKeysBack);
}

// The real program on the examples: made for Mystic into a folder, that
// folder read back, each menu again with its keys.
TEST(ImportRun, TheExamplesThroughTheProgram) {
  support::ScratchDir dir;
  const std::string examples = std::string(GLYMORA_SOURCE_DIR) + "/examples/";
  for (const char* name : {"MAIN", "FILES", "DOORS"})
    for (const char* ext : {".DAT", ".KEYS"})
      support::write_file(dir / (std::string(name) + ext),
                          support::read_file(examples + name + ext));
  ASSERT_EQ(mkdir((dir / "set").c_str(), 0777), 0);
  ASSERT_EQ(mkdir((dir / "back").c_str(), 0777), 0);
  ASSERT_EQ(
      support::run_glymora(
          {"-q", "--board=mystic", "-o", "set", "MAIN.DAT", "FILES.DAT", "DOORS.DAT"}, dir.path())
          .status,
      0);
  const support::Run run =
      support::run_glymora({"--import", "mystic", "-o", "back", "set/"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "  back/DOORS.DAT and back/DOORS.KEYS from set/doors.mnu\n"
            "  back/FILES.DAT and back/FILES.KEYS from set/files.mnu\n"
            "  back/MAIN.DAT and back/MAIN.KEYS from set/main.mnu\n"
            "\nMake the menus with:\n"
            "  glymora --board mystic back/DOORS.DAT back/FILES.DAT back/MAIN.DAT\n");
  const std::string keys = support::read_file(dir / "back/MAIN.KEYS");
  EXPECT_NE(keys.find("\nF menu FILES\nM messages\nE mail\nD menu DOORS\n"), std::string::npos)
      << keys;
}

// A menu installed in the board's own folder finds its art in the board's
// art folder: ENiGMA½'s hotkey menu holds no texts, its art/general/ does.
TEST(ImportRun, LabelsFromTheArtWhereTheBoardKeepsIt) {
  MemoryFiles files;
  files.add_file("MAIN.DAT", kMain);
  files.add_file("MAIN.KEYS", kKeys);
  for (const char* folder :
       {"bbs", "bbs/core", "bbs/art", "bbs/art/general", "bbs/config", "bbs/config/menus", "back"})
    files.add_folder(folder);
  ASSERT_EQ(run_on(files, {"-q", "--board=enigma", "--bbs-dir=bbs", "MAIN.DAT"}).status, 0);
  ASSERT_TRUE(files.contents("bbs/art/general/main.ans"));
  const Outcome run =
      run_on(files, {"-q", "--import", "enigma", "-o", "back", "bbs/config/menus/main.hjson"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("after what it does"), std::string::npos) << run.err;
  const std::string dat = files.contents("back/MAIN.DAT").value_or("");
  EXPECT_NE(dat.find("(F)\nFiles\n"), std::string::npos) << dat;
  EXPECT_NE(dat.find("(G)\nGoodbye\n"), std::string::npos) << dat;
}

// Never over a file that is there: a pair with these bytes is left alone,
// one of others stays and the new pair goes beside it; with all ten names
// taken the menu is not written.
TEST(ImportRun, NeverOverAFileThatIsThere) {
  MemoryFiles files;
  add_wwiv_set(files);
  files.written.clear();
  const std::vector<std::string> line = {"-q", "--import", "wwiv", "set/main.mnu.json"};
  Outcome run = run_on(files, line);
  EXPECT_EQ(run.status, 0);
  // The pair goes beside together, though MAIN.DAT holds these bytes.
  EXPECT_EQ(files.written, (std::vector<std::string>{"MAIN.DAT.new", "MAIN.KEYS.new"}));
  EXPECT_EQ(run.err,
            "glymora: MAIN.DAT and MAIN.KEYS are there, not as read from set/main.mnu.json, so "
            "they stay; the new ones are MAIN.DAT.new and MAIN.KEYS.new\n");
  EXPECT_EQ(files.contents("MAIN.KEYS.new"), kKeysBack);
  EXPECT_EQ(files.contents("MAIN.DAT.new"), kMain);
  files.written.clear();
  run = run_on(files, {"--import", "wwiv", "set/main.mnu.json"});
  EXPECT_TRUE(files.written.empty());
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "  MAIN.DAT.new and MAIN.KEYS.new from set/main.mnu.json, as they were");
  files.add_file("MAIN.KEYS.new", "# mine\n");
  for (int k = 1; k <= 9; ++k) files.add_file("MAIN.KEYS.new." + std::to_string(k), "# mine\n");
  run = run_on(files, line);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "\nCannot create output datafile MAIN.DAT\n");
  EXPECT_EQ(run.err,
            "glymora: MAIN.DAT: there, as are MAIN.DAT.new and .new.1 to .9, each with other "
            "bytes: move one away\n");
}

// What cannot be read or written is said, and the others are made.
TEST(ImportRun, FailuresSayWhy) {
  MemoryFiles files;
  add_wwiv_set(files);
  files.add_file("odd.mnu.json", "{ \"menu\": 1 }");
  files.add_folder("empty");
  files.add_folder("out");
  const Outcome run = run_on(files, {"-q", "--import", "wwiv", "-o", "out", "nope.mnu.json",
                                     "odd.mnu.json", "empty", "set", "set/main.mnu.json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "\nCannot open input menu file nope.mnu.json\n"
            "\nCannot read input menu file odd.mnu.json\n"
            "\nCannot open input menu file empty\n"
            "\nCannot create output datafile out/MAIN.DAT\n");
  EXPECT_EQ(run.err,
            "glymora: nope.mnu.json: No such file or directory\n"
            "glymora: odd.mnu.json: not a WWIV menu: it holds no \"menu\" object "
            "(sdk/menus/menu.cpp:107)\n"
            "glymora: empty: a folder without a wwiv menu file (*.mnu.json) in it\n"
            "glymora: set/main.mnu.json: its menu is MAIN.DAT too, as set/main.mnu.json's is; not "
            "written\n");
  EXPECT_EQ(files.contents("out/MAIN.DAT"), kMain);
}

// --import takes a board it reads, its files, and none of the options
// that make menus.
TEST(ImportRun, UsageErrors) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--import", "sbbs", "x"},
       "--import reads no menus of 'sbbs'; it reads wwiv, mystic, enigma, "
       "talisman, icyboard, pcboard, synchronet"},
      {{"--import", "wwiv"}, "--import wwiv takes the board's menu files, or folders of them"},
      {{"--import", "wwiv", "--board", "enigma", "x"},
       "--import cannot go with --board: it writes datafiles, which a run with --board then "
       "makes"},
      {{"--import=", "x"}, "option '--import' needs a board's name, and '' names none"},
  };
  for (const auto& [args, line] : cases) {
    MemoryFiles files;
    const Outcome run = run_on(files, args);
    EXPECT_EQ(run.status, 2) << line;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "glymora: " + line);
  }
}

// Menus read from one board and made for another: their raw lines for
// the first, which the other cannot run, are listed once for the run.
TEST(ImportRun, RawLinesOfAnotherBoardListedOnce) {
  MemoryFiles files;
  files.add_file("MAIN.DAT", kMain);
  files.add_file("MAIN.KEYS", kKeys + "G raw wwiv Goodbye\n");
  files.add_file("FILES.DAT", "15\nFiles\n(Q)\nQuit\nBack\n(T)\nTop\nTen\n");
  files.add_file("FILES.KEYS", "Q back\nT raw wwiv TopTen\n");
  const Outcome run = run_on(files, {"-q", "--board", "enigma", "MAIN.DAT", "FILES.DAT"});
  EXPECT_EQ(run.status, 0);
  const std::string listed =
      "glymora: warning: 2 raw lines of other boards, which enigma cannot run, bind keys that get "
      "no line for it: a choice of the art gets the placeholder, a key no choice shows is not "
      "bound\n"
      "glymora:   MAIN.KEYS:3: ] raw wwiv upsub\n"
      "glymora:   FILES.KEYS:2: T raw wwiv TopTen\n";
  EXPECT_NE(run.err.find(listed), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("TopTen"), run.err.rfind("TopTen")) << run.err;
}

}  // namespace
}  // namespace glymora
