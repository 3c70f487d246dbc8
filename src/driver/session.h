// What the driver's files share: the run's settings and the outputs it has
// claimed, one datafile's outcome, and how a step fails.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "driver/options.h"
#include "environment/environment.h"
#include "files/files.h"
#include "grid/grid.h"
#include "menu/layout.h"
#include "names/names.h"
#include "terminal/terminal.h"

namespace glymora {

// An output this run has made, or is to make, and for which datafile: by
// name, and once it exists by the file it is (two names for one file on a
// volume that ignores case). The placeholder's own file is one every menu
// of the board may share.
struct Claim {
  std::string name, datafile;
  std::optional<FileIdentity> file;
  bool helper = false;
};

// A datafile of the run that another's key leads to, and the line of that
// one's NAME.KEYS that does.
// A file the run reads, which no menu of the run may write over: each
// datafile and its NAME.KEYS, for what it is to the operator.
struct RunInput {
  FileIdentity file;
  std::string datafile;  // the datafile it belongs to
  std::string what;      // "datafile FILES.DAT", "key file FILES.KEYS"
};

struct SubMenu {
  std::string datafile, keys;
  int line = 0;
};

// The board's own folder (--bbs-dir): the installation glymora found
// there, and where under it the art and the board's menus go.
struct BoardFolder {
  std::string root;  // as given, ending in a separator
  const Installation* installation = nullptr;
  std::string art, menus;  // under root, each ending in "/"
  std::string modules;     // likewise; empty: the board keeps them with its menus
};

struct Session {
  Output& out;
  FileSystem& files;
  const Options& options;
  const Board* board;  // the board's names, or none
  const Environment& environment;
  const Layout& layout;
  std::vector<Claim> claims = {};
  std::vector<SubMenu> sub_menus = {};  // with --board (tree.h)
  const BoardFolder* bbs = nullptr;     // with --bbs-dir
  std::vector<RunInput> inputs = {};    // with several datafiles (guard.h)
};

// One datafile made: what the operator saw of it, for the prompt after it.
struct Made {
  int code = exit_success;
  bool shown = false;                    // something was printed for it on standard output
  std::string preview;                   // the bytes that show its preview again
  bool picture = false;                  // the preview is the painted screen
  int picture_columns = kScreenColumns;  // the painted screen's width
  std::string warnings;                  // its warnings and reasons, for standard error
  std::vector<std::string> written;      // the files it changed, for the run's last report
  // With --board: the menu's title, the codes of the doors its keys run,
  // and its definitions that stay, each with the new one beside it.
  std::string title;
  std::vector<std::string> doors;
  std::vector<std::pair<std::string, std::string>> kept;
  // What the preview is made from, so that a resized terminal gets it again
  // for its new size; none for a refusal, whose text fits any size.
  struct Source {
    Grid screen, narrow_screen;
    std::string text, narrow_text;
    bool narrow_layout = false;
  };
  std::shared_ptr<const Source> source;
};

// A step that failed: its fixed message on standard output, its reason for
// standard error, and this datafile's run ends.
inline void fail(Output& out, Made& made, const std::string& text, const std::string& why = {}) {
  print(out, text);
  made.warnings += why;
  made.code = exit_failure;
}

}  // namespace glymora
