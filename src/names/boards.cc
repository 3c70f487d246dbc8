#include "names/names.h"

#include <algorithm>
#include <iterator>

namespace glymora {

namespace {

// From each package's own documentation and sources; see GLYMORA.DOC.
// Synchronet shows NAME.<cols>col.<ext> to a caller of exactly that width
// (sbbs src/sbbs3/prntfile.cpp:751-754). WWIV shows NAME.<n>.<ext> for the
// largest n up to the caller's width, but only beside NAME.<ext>
// (wwiv common/printfile.cpp:47-50,58-77, with the caller's screen width
// at 99-111): an 80-column caller would get
// NAME.40.ans, so the 80-column screen goes to NAME.80.ans as well.
constexpr Board kBoards[] = {
    {"synchronet", false, ".rip", ".ans", ".asc", ".utf8.ans", true, "text/menu/", ".40col.ans",
     ".40col.asc", nullptr, nullptr},
    {"mystic", false, nullptr, ".ans", ".asc", ".utf8.ans", true, "the theme's text folder",
     nullptr, nullptr, nullptr, nullptr},
    {"wwiv", false, nullptr, ".ans", ".msg", ".utf8.ans", false, "the menu set's folder", ".40.ans",
     ".40.msg", ".80.ans", ".80.msg"},
    {"enigma", false, nullptr, ".ans", ".asc", ".utf8ans", true,
     "art/themes/THEME/ or art/general/", nullptr, nullptr, nullptr, nullptr},
    {"pcboard", true, "R", "G", "", "G.UTF8", true, "the display-file folder", nullptr, nullptr,
     nullptr, nullptr},
    {"talisman", false, nullptr, ".ans", ".asc", ".utf8.ans", true, "gfiles/", nullptr, nullptr,
     nullptr, nullptr},
};

constexpr Board kDefault = {nullptr, false,   ".RIP",    ".ANS",    ".TXT",  ".UTF8.ANS",
                            true,    nullptr, ".40.ANS", ".40.TXT", nullptr, nullptr};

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
  OutputNames names;
  names.rip = name(b.rip);
  names.ans = name(b.ans);
  names.txt = name(b.txt);
  names.utf8 = name(b.utf8);
  names.rip_picture = base + ".RIP.png";
  names.ans_picture = base + ".ANS.png";
  names.ans40 = name(b.ans40);
  names.txt40 = name(b.txt40);
  names.ans40_picture = base + ".40.ANS.png";
  names.ans80 = name(b.ans80);
  names.txt80 = name(b.txt80);
  return names;
}

}  // namespace glymora
