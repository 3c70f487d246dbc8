#include "menu/menu.h"

#include "menu/layout.h"

#include <algorithm>
#include <cstring>

#include "charset/cp437.h"

namespace glymora {

const std::string& Menu::row(int i) const {
  static const std::string empty;
  return i >= 0 && i < kTableRows ? lines[static_cast<size_t>(i)] : empty;
}

int16_t button_count(const Menu& menu) {
  return static_cast<int16_t>((menu.line_count - kFirstItemRow) / kGroupRows);
}

namespace {

char key_line_hotkey(std::string_view key_line) {
  return key_line.size() >= 2 ? key_line[1] : '\0';
}

}  // namespace

char hotkey(const Menu& menu, int i) { return key_line_hotkey(menu.row(i)); }

std::vector<Item> items(const Menu& menu) {
  std::vector<Item> all;
  all.reserve(static_cast<size_t>(std::max(0, menu.line_count - kFirstItemRow + kGroupRows - 1)) /
              kGroupRows);
  // The table's rows read in place; one past it reads as empty, as row() does.
  auto row = [&](int i) {
    return i < kTableRows ? std::string_view(menu.lines[static_cast<size_t>(i)])
                          : std::string_view();
  };
  int number = 0;
  for (int i = kFirstItemRow; i < menu.line_count; i += kGroupRows) {
    const int rows = std::min(kGroupRows, menu.line_count - i);
    const std::string_view key_line = row(i);
    all.push_back({number++, i, rows, key_line_hotkey(key_line), key_line, row(i + 1), row(i + 2)});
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
bool upper_half(char c) { return static_cast<uint8_t>(c) >= 0x80; }

// What a character of a code page 437 reading leaves in a piece where it
// is dropped: DEL, which no reading keeps.
constexpr uint8_t kDroppedMark = 0x7F;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void keep_printable(std::string_view piece, std::string& row, Charset charset) {
  const bool cp437 = charset == Charset::cp437;
  // Bitwise, so that no branch decides a byte.
  auto kept_char = [cp437](char c) {
    return size_t{printable(c)} | (size_t{cp437} & size_t{upper_half(c)});
  };
  if (piece.size() > kPieceLength) {
    row.clear();
    for (char c : piece)
      if (kept_char(c)) row += c;
    return;
  }
  // Counted first, in a loop the compiler vectorizes: a row that keeps
  // nothing (a file of NULs) or all but its line feed is done at once;
  // another is gathered on the stack, so that it is allocated once.
  unsigned count = 0;
  for (const char c : piece) count += static_cast<unsigned>(kept_char(c));
  if (count == 0) {
    row.clear();
    return;
  }
  if (count == piece.size() || (count + 1 == piece.size() && !kept_char(piece.back()))) {
    row.assign(piece.data(), count);
    return;
  }
  char kept_bytes[kPieceLength];
  size_t kept = 0;
  for (char c : piece) {
    kept_bytes[kept] = c;
    kept += kept_char(c);
  }
  row.assign(kept_bytes, kept);
}

DatafileReader::DatafileReader(Menu& menu, int rows, Charset charset)
    : menu_(menu), charset_(charset) {
  menu_.rows_read = std::clamp(rows, 1, kTableRows - 1);
  reset();
}

void DatafileReader::reset() {
  menu_.line_count = 0;
  for (auto& line : menu_.lines) line.clear();
  menu_.charset = charset_;
  menu_.source_line.fill(0);
  menu_.long_lines.clear();
  menu_.dropped.clear();
  menu_.ignored_from = 0;
  utf8_ = charset_ == Charset::cp437;
  menu_.read_as_utf8 = utf8_;
  menu_.utf8_line = 0;
  menu_.not_utf8_line = 0;
  menu_.not_utf8_byte = 0;
  piece_length_ = 0;
  done_ = false;
  line_ = 1;
  line_length_ = 0;
  line_rows_ = 0;
  line_dropped_.clear();
  line_dropped_total_ = 0;
  at_start_ = true;
  pending_.clear();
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
  keep_printable(piece, row, charset_);
  // What was left out, for the warnings: how much, and its first bytes
  // (code page 437 readings note it as they meet it).
  const size_t lost = piece.size() - row.size() - (!piece.empty() && piece.back() == '\n');
  if (lost > 0 && charset_ == Charset::ascii) {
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
  if (charset_ == Charset::cp437) {
    feed_cp437(bytes);
    return !done_;
  }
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

void DatafileReader::feed_cp437(std::string_view bytes) {
  for (const char c : bytes) {
    if (done_) {
      if (menu_.ignored_from == 0 && c != '\x1A' && c != '\r' &&
          menu_.line_count == menu_.rows_read)
        menu_.ignored_from = line_;
      return;
    }
    if (c == '\r') continue;  // DOS text: CR never reaches a piece
    const auto byte = static_cast<uint8_t>(c);
    if (utf8_) {
      raw_ += c;
      take_utf8(byte);
    } else if (byte == '\n' || byte == 0x1A || printable(c) || upper_half(c)) {
      take(byte, {});
    } else {
      take(0, std::string_view(&c, 1));
    }
  }
}

void DatafileReader::take_utf8(uint8_t byte) {
  pending_ += static_cast<char>(byte);
  const size_t length = utf8_length(static_cast<uint8_t>(pending_[0]));
  if (length != 0 && pending_.size() < length) return;
  const Utf8Char ch = next_utf8(pending_);
  if (ch.length == 0) return read_again_as_cp437(static_cast<uint8_t>(pending_[0]));
  const std::string raw = std::move(pending_);
  pending_.clear();
  if (at_start_ && raw == kByteOrderMark) {
    at_start_ = false;
    menu_.utf8_line = 1;
    return;
  }
  if (raw.size() > 1 && menu_.utf8_line == 0) menu_.utf8_line = line_;
  const char32_t point = ch.code_point;
  const bool ascii = point == '\n' || point == 0x1A || (point >= 0x20 && point <= 0x7E);
  take(ascii ? static_cast<uint8_t>(point) : cp437_byte(point), raw);
}

void DatafileReader::read_again_as_cp437(uint8_t bad) {
  const int line = line_, utf8_line = menu_.utf8_line;
  const std::string raw = std::move(raw_);
  raw_.clear();
  charset_ = Charset::cp437;
  reset();
  utf8_ = false;
  menu_.read_as_utf8 = false;
  if (utf8_line > 0) {
    menu_.utf8_line = utf8_line;
    menu_.not_utf8_line = line;
    menu_.not_utf8_byte = bad;
  }
  std::string_view rest = raw;
  if (rest.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    rest.remove_prefix(kByteOrderMark.size());
  feed_cp437(rest);
}

void DatafileReader::take(uint8_t byte, std::string_view raw) {
  at_start_ = false;
  if (byte == 0x1A) return finish();  // DOS text: Ctrl-Z is the end of the file
  if (piece_length_ == 0) begin_piece();
  if (byte == '\n') {
    end_piece();
    end_line();
    return;
  }
  if (byte == 0) {
    // Dropped: noted for the warnings, whole characters only.
    line_dropped_total_ += raw.size();
    if (line_dropped_.size() + raw.size() <= Menu::kDroppedKept) line_dropped_ += raw;
    byte = kDroppedMark;
  }
  piece_[piece_length_++] = static_cast<char>(byte);
  ++line_length_;
  if (piece_length_ == kPieceLength) end_piece();
}

void DatafileReader::finish() {
  if (done_) return;
  // A UTF-8 sequence the file ends in the middle of: the file is not UTF-8.
  if (utf8_ && !pending_.empty()) {
    read_again_as_cp437(static_cast<uint8_t>(pending_[0]));
    if (done_) return;
  }
  if (piece_length_ > 0) end_piece();
  if (line_rows_ > 0) end_line();
  done_ = true;
}

void read_datafile(std::string_view bytes, Menu& menu, int rows, Charset charset) {
  DatafileReader reader(menu, rows, charset);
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

Menu ascii_menu(const Menu& menu, int room) {
  Menu ascii = menu;
  for (std::string& line : ascii.lines) line = to_ascii(line);
  ascii.charset = Charset::ascii;
  measure_widths(ascii);
  auto cut = [&](int row, int width) {
    if (row < kTableRows) {
      std::string& text = ascii.lines[static_cast<size_t>(row)];
      text.resize(std::min(text.size(), static_cast<size_t>(std::max(width, 0))));
    }
  };
  // What fitted in its letters still fits in its base letters.
  if (menu.label_width <= room && ascii.label_width > room) {
    for (const Item& item : items(menu)) cut(item.label_row(), room);
    measure_widths(ascii);
  }
  if (menu.label_width + menu.desc_width <= room && ascii.label_width + ascii.desc_width > room) {
    for (const Item& item : items(menu)) cut(item.description_row(), room - ascii.label_width);
    measure_widths(ascii);
  }
  return ascii;
}

const Layout* find_layout(std::string_view name) {
  for (const Layout* layout : {&kClassicLayout, &kLargeLayout, &kNarrowLayout})
    if (layout->name == name) return layout;
  return nullptr;
}

}  // namespace glymora
