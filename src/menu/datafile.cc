#include "menu/menu.h"

#include "menu/layout.h"

#include <algorithm>
#include <cstring>

namespace glymora {

const std::string& Menu::row(int i) const {
  static const std::string empty;
  return i >= 0 && i < kTableRows ? lines[static_cast<size_t>(i)] : empty;
}

int16_t button_count(const Menu& menu) {
  return static_cast<int16_t>((menu.line_count - kFirstItemRow) / kGroupRows);
}

char hotkey(const Menu& menu, int i) {
  const std::string& key_line = menu.row(i);
  return key_line.size() >= 2 ? key_line[1] : '\0';
}

std::vector<Item> items(const Menu& menu) {
  std::vector<Item> all;
  all.reserve(static_cast<size_t>(std::max(0, menu.line_count - kFirstItemRow + kGroupRows - 1)) /
              kGroupRows);
  int number = 0;
  for (int i = kFirstItemRow; i < menu.line_count; i += kGroupRows) {
    const int rows = std::min(kGroupRows, menu.line_count - i);
    all.push_back(
        {number++, i, rows, hotkey(menu, i), menu.row(i), menu.row(i + 1), menu.row(i + 2)});
  }
  return all;
}

ColourLine read_colour_line(std::string_view s) {
  ColourLine colour;
  size_t p = 0;
  while (p < s.size() && s[p] == ' ') ++p;
  bool negative = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) negative = s[p++] == '-';
  const size_t digits = p;
  uint16_t value = 0;  // unsigned, so that wrapping is defined
  long long written = 0;
  for (; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p) {
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(s[p] - '0'));
    written = std::min(written * 10 + (s[p] - '0'), 1'000'000'000'000LL);
  }
  if (negative) value = static_cast<uint16_t>(0u - value);
  colour.value = static_cast<int16_t>(value);
  colour.written = negative ? -written : written;
  const bool has_digits = p > digits;
  while (p < s.size() && s[p] == ' ') ++p;
  colour.clean = has_digits && p == s.size();
  return colour;
}

int16_t menu_colour(const Menu& menu) { return read_colour_line(menu.row(0)).value; }

namespace {

bool printable(char c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace

void keep_printable(std::string_view piece, std::string& row) {
  row.resize(piece.size());
  char* const out = row.data();
  size_t kept = 0;
  for (char c : piece) {
    out[kept] = c;
    kept += printable(c);
  }
  row.resize(kept);
}

DatafileReader::DatafileReader(Menu& menu, int rows) : menu_(menu) {
  menu_.line_count = 0;
  menu_.rows_read = std::clamp(rows, 1, kTableRows - 1);
  for (auto& line : menu_.lines) line.clear();
  menu_.source_line.fill(0);
  menu_.long_lines.clear();
  menu_.dropped.clear();
  menu_.ignored_from = 0;
}

void DatafileReader::end_line() {
  if (line_rows_ > 1) menu_.long_lines.emplace_back(line_, line_length_);
  if (line_dropped_total_ > 0)
    menu_.dropped.push_back({line_, std::move(line_dropped_), line_dropped_total_});
  line_dropped_.clear();
  line_dropped_total_ = 0;
  ++line_;
  line_length_ = 0;
  line_rows_ = 0;
}

void DatafileReader::end_piece() {
  const std::string_view piece(piece_.data(), piece_length_);
  std::string& row = menu_.lines[static_cast<size_t>(menu_.line_count)];
  keep_printable(piece, row);
  // What was left out, for the warnings: how much, and its first bytes.
  const size_t lost = piece.size() - row.size() - (!piece.empty() && piece.back() == '\n');
  if (lost > 0) {
    line_dropped_total_ += lost;
    for (size_t k = 0; k < piece.size() && line_dropped_.size() < Menu::kDroppedKept; ++k)
      if (!printable(piece[k]) && piece[k] != '\n') line_dropped_ += piece[k];
  }
  ++menu_.line_count;
  piece_length_ = 0;
  if (menu_.line_count == menu_.rows_read) done_ = true;
}

void DatafileReader::begin_piece() {
  menu_.source_line[static_cast<size_t>(menu_.line_count)] = line_;
  ++line_rows_;
}

bool DatafileReader::feed(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    if (done_) {
      // Something follows the last row kept: say from which line it is ignored.
      if (menu_.ignored_from == 0 && *p != '\x1A' && *p != '\r' &&
          menu_.line_count == menu_.rows_read)
        menu_.ignored_from = line_;
      break;
    }
    // The plain run of characters up to the piece's end or the next byte
    // that DOS text treats apart: line feed, carriage return, Ctrl-Z.
    const size_t span = std::min(kPieceLength - piece_length_, static_cast<size_t>(end - p));
    const char* stop = p + span;
    for (char special : {'\n', '\r', '\x1A'})
      if (const void* at = std::memchr(p, special, static_cast<size_t>(stop - p)))
        stop = static_cast<const char*>(at);
    if (stop > p) {
      if (piece_length_ == 0) begin_piece();
      std::memcpy(piece_.data() + piece_length_, p, static_cast<size_t>(stop - p));
      piece_length_ += static_cast<size_t>(stop - p);
      line_length_ += static_cast<int>(stop - p);
      p = stop;
    }
    if (piece_length_ == kPieceLength) {
      end_piece();
      continue;
    }
    if (p == end) break;
    const char c = *p++;
    if (c == '\r') continue;  // DOS text: CR never reaches a piece
    if (c == '\x1A') {        // DOS text: Ctrl-Z is the end of the file
      finish();
      break;
    }
    if (piece_length_ == 0) begin_piece();  // the line feed
    end_piece();
    end_line();
  }
  return !done_;
}

void DatafileReader::finish() {
  if (done_) return;
  if (piece_length_ > 0) end_piece();
  if (line_rows_ > 0) end_line();
  done_ = true;
}

void read_datafile(std::string_view bytes, Menu& menu, int rows) {
  DatafileReader reader(menu, rows);
  reader.feed(bytes);
  reader.finish();
}

void measure_widths(Menu& menu) {
  menu.title = menu.row(1);
  menu.label_width = 0;
  menu.desc_width = 0;
  for (const Item& item : items(menu)) {
    menu.label_width = std::max(menu.label_width, static_cast<int16_t>(item.label.size()));
    menu.desc_width = std::max(menu.desc_width, static_cast<int16_t>(item.description.size()));
  }
}

const Layout* find_layout(std::string_view name) {
  for (const Layout* layout : {&kClassicLayout, &kLargeLayout, &kNarrowLayout})
    if (layout->name == name) return layout;
  return nullptr;
}

}  // namespace glymora
