// A golden case's options and the menu the program reads from it: a case
// may hold an args file, one option to a line, given before the datafile.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "menu/layout.h"
#include "menu/menu.h"
#include "support/run.h"

namespace glymora::support {

inline std::vector<std::string> golden_args(const std::filesystem::path& dir) {
  std::vector<std::string> args;
  if (!std::filesystem::exists(dir / "args")) return args;
  const std::string text = read_file(dir / "args");
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) args.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return args;
}

inline const Layout& golden_layout(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (arg.rfind("--layout=", 0) == 0)
      if (const Layout* layout = find_layout(arg.substr(9))) return *layout;
  return kClassicLayout;
}

// A case made with --board: its files have the package's names, so the
// checks of MENU.ANS leave it out.
inline bool golden_board(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& arg) { return arg.rfind("--board", 0) == 0; });
}

inline Charset golden_charset(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--cp437") != args.end() ? Charset::cp437
                                                                      : Charset::ascii;
}

// An example datafile that holds letters beyond ASCII is made with --cp437,
// as the README shows it; every other with no option.
inline std::vector<std::string> example_args(const std::filesystem::path& datafile) {
  const std::string bytes = read_file(datafile);
  const bool beyond_ascii = std::any_of(
      bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return beyond_ascii ? std::vector<std::string>{"--cp437"} : std::vector<std::string>{};
}

inline Menu golden_menu(const std::filesystem::path& dir, const Layout& layout,
                        Charset charset = Charset::ascii) {
  Menu menu;
  read_datafile(read_file(dir / "input.dat"), menu, layout.rows_read, charset);
  measure_widths(menu);
  return menu;
}

}  // namespace glymora::support
