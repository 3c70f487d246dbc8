#include "names/names.h"

#include <algorithm>
#include <iterator>

namespace glymora {

namespace {

// From each package's own documentation and sources; see GLYMORA.DOC.
constexpr Board kBoards[] = {
    {"synchronet", false, ".rip", ".ans", ".asc", ".utf8.ans", true, "text/menu/"},
    {"mystic", false, nullptr, ".ans", ".asc", ".utf8.ans", true, "the theme's text folder"},
    {"wwiv", false, nullptr, ".ans", ".msg", ".utf8.ans", false, "the menu set's folder"},
    {"enigma", false, nullptr, ".ans", ".asc", ".utf8ans", true,
     "art/themes/THEME/ or art/general/"},
    {"pcboard", true, "R", "G", "", "G.UTF8", true, "the display-file folder"},
    {"talisman", false, nullptr, ".ans", ".asc", ".utf8.ans", true, "gfiles/"},
};

constexpr Board kDefault = {nullptr, false, ".RIP", ".ANS", ".TXT", ".UTF8.ANS", true, nullptr};

std::string cased(std::string_view text, bool upper) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [upper](char c) {
    if (upper && c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    return c;
  });
  return out;
}

}  // namespace

const Board* find_board(std::string_view name) {
  for (const Board& board : kBoards)
    if (name == board.name) return &board;
  return nullptr;
}

std::string board_list() {
  std::string list;
  for (const Board& board : kBoards) {
    const OutputNames names = output_names("MAIN", &board);
    list += board.name;
    list.append(12 - std::string_view(board.name).size(), ' ');
    for (const std::string* name : {&names.rip, &names.ans, &names.txt})
      if (!name->empty()) list += *name + " ";
    list += "in ";
    list += board.where;
    list += '\n';
  }
  return list;
}

OutputNames output_names(const std::string& base_path, const Board* board) {
  const Board& b = board ? *board : kDefault;
  const size_t start = name_start(base_path);
  const std::string base =
      base_path.substr(0, start) +
      (board ? cased(std::string_view(base_path).substr(start), b.upper) : base_path.substr(start));
  auto name = [&](const char* suffix) { return suffix ? base + suffix : std::string(); };
  return {name(b.rip),  name(b.ans),       name(b.txt),
          name(b.utf8), base + ".RIP.png", base + ".ANS.png"};
}

}  // namespace glymora
