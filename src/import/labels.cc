// The labels of a display file, for a board whose menu holds no text of
// its items: the plain forms "(K)word" and "[K] word", and the label cells
// of glymora's own ANS screen, whose hotkey stands between two of code
// page 437's vertical lines.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ascii/ascii.h"
#include "charset/cp437.h"
#include "import/import.h"
#include "keys/keys.h"

namespace glymora {

namespace {

constexpr char kEscape = '\x1B';
constexpr char kVertical = '\xB3';  // code page 437's │

bool is_alnum(char c) { return (c >= '0' && c <= '9') || ascii_lower(c) != ascii_upper(c); }

// The screen a display file draws, as text rows: characters where the
// cursor puts them (CSI H, A to D; CR and LF), colour sequences and the
// others passed over.
struct TextScreen {
  static constexpr size_t kColumns = 80, kMostRows = 200;
  std::vector<std::string> rows = std::vector<std::string>(1);
  size_t row = 0, column = 0;

  void place(size_t r, size_t c) {
    row = std::min(r, kMostRows - 1);
    column = std::min(c, kColumns - 1);
    if (rows.size() <= row) rows.resize(row + 1);
  }
  void put(char c) {
    std::string& line = rows[row];
    if (line.size() <= column) line.resize(column + 1, ' ');
    line[column] = c;
    if (column + 1 < kColumns)
      ++column;
    else
      place(row + 1, 0);
  }
  // The control sequence whose parameters start at `at` carried out;
  // where it ends.
  size_t sequence(std::string_view bytes, size_t at) {
    std::vector<size_t> numbers(1, 0);
    for (; at < bytes.size() && (bytes[at] == ';' || (bytes[at] >= '0' && bytes[at] <= '9'));
         ++at) {
      if (bytes[at] == ';')
        numbers.push_back(0);
      else
        numbers.back() =
            std::min<size_t>(numbers.back() * 10 + static_cast<size_t>(bytes[at] - '0'), 999);
    }
    const size_t n = std::max<size_t>(numbers[0], 1);
    switch (at < bytes.size() ? bytes[at] : 'm') {
      case 'H':
      case 'f':
        place(n - 1, numbers.size() > 1 ? std::max<size_t>(numbers[1], 1) - 1 : 0);
        break;
      case 'A':
        place(row > n ? row - n : 0, column);
        break;
      case 'B':
        place(row + n, column);
        break;
      case 'C':
        place(row, column + n);
        break;
      case 'D':
        place(row, column > n ? column - n : 0);
        break;
      default:
        break;
    }
    return at;
  }
  std::string text() const {
    std::string out;
    for (const std::string& line : rows) out += line + "\n";
    return out;
  }
};

// The display file's screen as text; pipe codes (| and two letters or
// digits) are passed over too.
std::string plain_text(std::string_view bytes) {
  TextScreen screen;
  for (size_t k = 0; k < bytes.size(); ++k) {
    const char c = bytes[k];
    if (c == kEscape && k + 1 < bytes.size() && bytes[k + 1] == '[')
      k = screen.sequence(bytes, k + 2);
    else if (c == '\r')
      screen.column = 0;
    else if (c == '\n')
      screen.place(screen.row + 1, screen.column);
    else if (c == '|' && k + 2 < bytes.size() && is_alnum(bytes[k + 1]) && is_alnum(bytes[k + 2]))
      k += 2;
    else if (static_cast<uint8_t>(c) >= 0x20 && c != '\x7F')
      screen.put(c);
  }
  return screen.text();
}

// Where a label stops: two blanks, a line of the frame or another key mark.
size_t label_end(std::string_view text, size_t from) {
  size_t end = from;
  while (end < text.size()) {
    const auto byte = static_cast<uint8_t>(text[end]);
    if ((text[end] == ' ' && end + 1 < text.size() && text[end + 1] == ' ') || byte < 0x20 ||
        (byte >= 0xB0 && byte <= 0xDF) || text[end] == '(' || text[end] == '[')
      break;
    ++end;
  }
  while (end > from && text[end - 1] == ' ') --end;
  return end;
}

}  // namespace

std::vector<std::pair<char, std::string>> art_labels(std::string_view bytes) {
  std::vector<std::pair<char, std::string>> labels;
  const std::string text = plain_text(bytes);
  for (size_t k = 0; k + 2 < text.size(); ++k) {
    const char open = text[k], key = text[k + 1], close = text[k + 2];
    const bool mark = (open == '(' && close == ')') || (open == '[' && close == ']') ||
                      (open == kVertical && close == kVertical);
    if (!mark || static_cast<uint8_t>(key) <= ' ' || key == '\x7F' || key == '\xFF') continue;
    size_t from = k + 3;
    // "(F)iles" is the label Files; "(X) Exit" the label Exit.
    const bool in_place = from < text.size() && text[from] != ' ';
    while (from < text.size() && text[from] == ' ') ++from;
    const size_t end = label_end(text, from);
    std::string label = in_place ? std::string(1, key) : std::string();
    label.append(text.substr(from, end - from));
    if (label.empty() || (in_place && end == from)) continue;
    const char bound = board_key(key);
    bool known = false;
    for (const auto& [k2, l] : labels) known = known || k2 == bound;
    if (!known) labels.emplace_back(bound, cp437_to_utf8(label));
    k = end > k ? end - 1 : k;
  }
  return labels;
}

}  // namespace glymora
