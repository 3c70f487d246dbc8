// The menu model: the datafile's lines in a table of 100 rows, and what the
// writers derive from it. Filled once by read_datafile and measure_widths,
// read by every writer and painter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glymora {

// The rows read and the empty row after them: 99 in the classic layout;
// in the large one 113, the 36 choices it holds and one more, so that a
// menu too large for it is refused rather than cut.
inline constexpr int kTableRows = 114;
inline constexpr int kClassicRows = 99;
inline constexpr int kPieceLength = 98;  // longest piece one read takes

// What the rows may hold: printable ASCII, as every board has always been
// given; or, with --cp437, every character of code page 437 that prints,
// one byte each, so that a width in bytes is a width in characters.
enum class Charset { ascii, cp437 };

struct Menu {
  std::array<std::string, kTableRows> lines;
  Charset charset = Charset::ascii;
  int16_t line_count = 0;
  std::string title;
  int16_t label_width = 0;
  int16_t desc_width = 0;

  // Where each row came from, for the operator's warnings: the datafile line
  // (from 1) a row starts on, the lines read as several rows (line, length),
  // and the first line left unread after 99 rows (0 when none).
  std::array<int, kTableRows> source_line{};
  std::vector<std::pair<int, int>> long_lines;
  int ignored_from = 0;
  int rows_read = kClassicRows;  // the most rows the reader kept
  // What each line lost for not being printable ASCII (tabs, UTF-8,
  // control characters; never the CR of a DOS line end), by datafile line:
  // its first bytes, and how many it lost in all.
  struct Dropped {
    int line = 0;
    std::string first;
    size_t total = 0;
  };
  static constexpr size_t kDroppedKept = 256;
  std::vector<Dropped> dropped;
  // Code page 437: whether the file was read as UTF-8, or else as code page
  // 437 bytes; for a file that holds UTF-8 (from line `utf8_line`) and yet
  // is not UTF-8, the line and byte that are not.
  bool read_as_utf8 = false;
  int utf8_line = 0;
  int not_utf8_line = 0;
  uint8_t not_utf8_byte = 0;

  // A row at or beyond the table reads as the empty string, so a group cut
  // short at the end of the table is as safe as one cut short by the file.
  const std::string& row(int i) const;
};

// The datafile's meaning, line by line: colour, title, then item groups of
// a key line, a label and a description starting at row 2.
inline constexpr int kFirstItemRow = 2;
inline constexpr int kGroupRows = 3;

// How many choices a menu may have, and how wide its texts may be: one
// column up to 4 choices, two up to 16. The widths are the longest label
// plus the longest description that the RIP window holds in each case.
inline constexpr int kOneColumnButtons = 4;
inline constexpr int kMaxButtons = 16;
inline constexpr int kOneColumnWidth = 59;
inline constexpr int kTwoColumnWidth = 27;

int16_t button_count(const Menu& menu);
// The hotkey of the group whose key line is row i: its second character,
// or NUL when the key line is shorter.
char hotkey(const Menu& menu, int i);

// One choice of the menu: the group of rows that begins at a key line. A
// row the file ended before reads as empty; `rows` says how many were read.
struct Item {
  int number = 0;   // its place among the choices, from 0
  int key_row = 0;  // the key line's row in the table
  int rows = 0;     // 1 to kGroupRows
  char hotkey = '\0';
  std::string_view key_line, label, description;
  int label_row() const { return key_row + 1; }
  int description_row() const { return key_row + 2; }
};
// The choices in datafile order, one for every key line read; the views
// stay valid while the menu does.
std::vector<Item> items(const Menu& menu);

// The colour line read like C's atoi: blanks, a sign, digits. `value` is the
// 16-bit number that wraps; `written` the number as written, saturated far
// beyond 16 bits; `clean` says nothing but blanks surrounds the number.
struct ColourLine {
  int16_t value = 0;
  long long written = 0;
  bool clean = false;
};
ColourLine read_colour_line(std::string_view line);
int16_t menu_colour(const Menu& menu);

// Reads a datafile stream as DOS text: carriage returns are dropped, Ctrl-Z
// ends the file, and the bytes are cut into pieces of at most 98 characters,
// each ending after its line feed. Reading stops once `rows` rows are stored.
// In code page 437 a file is read as UTF-8 while it is UTF-8 (a byte-order
// mark skipped), else from its start again as code page 437 bytes.
class DatafileReader {
 public:
  explicit DatafileReader(Menu& menu, int rows = kClassicRows, Charset charset = Charset::ascii);
  // Takes the next bytes of the file; returns false once no more are wanted.
  bool feed(std::string_view bytes);
  // Whether bytes that feed was given were left unread.
  bool left_over() const { return menu_.ignored_from != 0; }
  // The end of the file: a last line with no line feed is kept as a row.
  void finish();

 private:
  void begin_piece();
  void end_piece();
  void end_line();
  void reset();
  // Code page 437: one character of the file, kept as `byte` (0 when the
  // character is dropped; `raw` its bytes as the file holds them).
  void feed_cp437(std::string_view bytes);
  void take(uint8_t byte, std::string_view raw);
  void take_utf8(uint8_t byte);
  void read_again_as_cp437(uint8_t bad);

  Menu& menu_;
  Charset charset_;
  std::array<char, kPieceLength> piece_{};  // the piece read so far, CRs left out
  size_t piece_length_ = 0;
  bool done_ = false;
  int line_ = 1;              // the datafile line being read
  int line_length_ = 0;       // its characters so far, line feed not counted
  int line_rows_ = 0;         // the rows it has begun; none at the start of a line
  std::string line_dropped_;  // the first bytes keep_printable left out of it
  size_t line_dropped_total_ = 0;
  bool utf8_ = false;     // still reading as UTF-8
  bool at_start_ = true;  // nothing taken yet: a byte-order mark may come
  std::string pending_;   // a UTF-8 sequence begun and not yet ended
  std::string raw_;       // the bytes taken while reading as UTF-8, CRs left out
};

// Reads a whole datafile held in memory.
void read_datafile(std::string_view bytes, Menu& menu, int rows = kClassicRows,
                   Charset charset = Charset::ascii);

// Copies a piece into its row, keeping only the characters 0x20 to 0x7E,
// and in code page 437 also 0x80 to 0xFF.
void keep_printable(std::string_view piece, std::string& row, Charset charset = Charset::ascii);
void measure_widths(Menu& menu);

// The menu as plain text shows it, which is ASCII whatever the datafile
// holds: a code page 437 menu's letters become their base letters (é e,
// ß ss) and its widths are measured again, so that its columns line up as
// they would had the operator typed those letters. Base letters can be
// longer than their letters: where the longest label, or the longest label
// and description together, grow past `room` when the letters kept within
// it, the labels are cut to it and the descriptions to what the longest
// label leaves.
inline constexpr int kPlainTextItemRoom = 72;  // an 80-column row less "  (K)" and its gaps
Menu ascii_menu(const Menu& menu, int room = kPlainTextItemRoom);

}  // namespace glymora
