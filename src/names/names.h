// The naming rules: where a path's file name starts, the base name the
// outputs share, and the names each board looks its display files up
// by, with which of the three files it shows.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glymora {

// What ends a folder in a path: "/" here, also "\" and a drive's ":" on
// Windows.
#ifdef _WIN32
inline constexpr std::string_view kFolderSeparators = "/\\:";
#else
inline constexpr std::string_view kFolderSeparators = "/";
#endif
// Where a path's last component starts (0 when it has no folder).
size_t name_start(std::string_view path);

// Whether a path's last component is a device on Windows whatever its
// extension (CON, PRN, AUX, NUL, COM1-9, LPT1-9, in any case): opening
// AUX.DAT there opens the serial port. kDeviceNames says whether this
// system has them.
bool device_name(std::string_view path);
#ifdef _WIN32
inline constexpr bool kDeviceNames = true;
#else
inline constexpr bool kDeviceNames = false;
#endif

// The name of the folder a path names, as a board knows the folder by it:
// its last component once separators that end it are passed over and "."
// and ".." are taken as they read, a relative path joined to `current` (the
// current directory) first. "menus/wwiv/", "menus/wwiv/." and "." run in
// menus/wwiv all name wwiv; empty for the root, or when `current` is
// needed and empty.
std::string folder_name(std::string_view folder, std::string_view current);

// The datafile's path up to the last dot of its last component that is not
// that component's first character: outputs land beside the datafile, and
// MAIN.OLD.DAT does not write over the menus of MAIN.DAT.
std::string strip_ext(std::string_view path);
// The outputs' base path: beside the datafile, or in `output_dir` when it
// is given.
std::string output_base(std::string_view datafile, const std::string& output_dir);

// Where a new file goes beside one of its name that stays: NAME.new (for a
// board of upper-case names NAME.NEW), then NAME.new.1 to .9, in the order
// they are tried. Every file glymora does not write over takes these.
inline constexpr int kLastBeside = 9;
std::vector<std::string> names_beside(const std::string& path, bool upper = false);

// A command a board runs for a key its prompt reads while the menu is
// shown, and a word a label for that command would hold ("download|file":
// either); an empty word: the key is never the menu's own.
struct BuiltinKey {
  char key;
  const char* command;
  const char* words;
};

// How a board lays out the folder it is installed in, where --bbs-dir
// writes: the folders that say a folder is such an installation, and the
// folder of each file under it, each ending in "/". With --theme NAME the
// theme's own folders, "{theme}" standing for NAME; the folder up to and
// including "{theme}/" is the theme, and must be there.
struct Installation {
  const char* version = nullptr;      // the versions laid out so, for messages; none: every one
  const char* markers[4] = {};        // folders every such installation has
  const char* art = nullptr;          // where it looks its display files up
  const char* menus = nullptr;        // where it reads its menus (the definitions)
  const char* theme_art = nullptr;    // none: it takes no --theme
  const char* theme_menus = nullptr;  // none: `menus`, with a theme too
  const char* modules = nullptr;      // where it loads a menu's own code from; none: `menus`
};

struct Board {
  const char* name = nullptr;   // the --board name
  const char* title = nullptr;  // its own name, as its authors write it
  bool upper = false;           // the base name upper-cased; lower-cased otherwise
  // What follows the base name for each file; nullptr where the board
  // never shows that file.
  const char* rip = nullptr;
  const char* ans = nullptr;
  const char* txt = nullptr;
  const char* utf8 = nullptr;   // nullptr: the board looks up no UTF-8 screen
  bool takes_sauce = true;      // a SAUCE record after the screen is not shown as text
  const char* where = nullptr;  // the folder it reads them from
  // The 40-column ANS and TXT screens, where the board looks such names
  // up; and the 80-column files once more under names of their own, where
  // it would otherwise show the 40-column ones to every caller.
  const char* ans40 = nullptr;
  const char* txt40 = nullptr;
  const char* ans80 = nullptr;
  const char* txt80 = nullptr;
  bool hot_spots = false;  // it makes @-coded labels in the ANS file clickable
  // Its own commands among the keys (upper case), ending with key 0; the
  // prompt where it reads them.
  const BuiltinKey* builtins = nullptr;
  const char* prompt = nullptr;
  // Its menu definition names the display file by its path, not by a
  // name it looks up in a folder of its own.
  bool art_by_path = false;
  // With --lightbar its own menu reads every key before the board's
  // commands do, so none of `builtins` is taken.
  bool lightbar_owns_keys = false;
  // `prompt` reads no key beyond ASCII: a hotkey past 0x7E cannot be typed
  // there.
  bool ascii_keys = false;
  // The screen rows under the art that its prompt takes where it shows the
  // menu. The art fills its last row, and callers' terminals go to the next
  // row at once (SyncTERM: sbbs src/conio/cterm.c:2166-2175), so the first
  // is the row the cursor then stands on; each line end the board prints
  // before or in its prompt takes one more. With --lightbar the prompt of
  // glymora's own lightbar menu, where it differs (0: the same).
  int prompt_rows = 1;
  int lightbar_prompt_rows = 0;
  // The layouts of its installation folder, the one a version newer than
  // another has first; ending with one without art.
  const Installation* installations = nullptr;
};

// The rows under the art the board's prompt takes, with or without
// --lightbar.
inline int prompt_rows(const Board& board, bool lightbar) {
  return lightbar && board.lightbar_prompt_rows > 0 ? board.lightbar_prompt_rows
                                                    : board.prompt_rows;
}

// Every board glymora writes for, in the order --board=list shows them.
std::span<const Board> boards();
// Synchronet, Mystic, WWIV, ENiGMA½, PCBoard, Icy Board and Talisman, by
// their --board names in any case.
const Board* find_board(std::string_view name);
// One line for each: its name and what it is given for MAIN.DAT.
std::string board_list();

// The output names for a base path (folders kept as they are); an empty
// name is a file that is not written.
struct OutputNames {
  std::string rip, ans, txt, utf8;
  std::string rip_picture, ans_picture;  // NAME.RIP.png, NAME.ANS.png
  std::string lightbar_picture;          // NAME.LIGHTBAR.png: the first choice lit
  // The 40-column screens (NAME.40.ANS, NAME.40.TXT and NAME.40.ANS.png),
  // and the 80-column copies some boards need beside them.
  std::string ans40, txt40, ans40_picture, ans80, txt80;
  std::string utf8_40;  // NAME.40.UTF8.ANS; no board looks one up
};
OutputNames output_names(const std::string& base_path, const Board* board = nullptr);

}  // namespace glymora
