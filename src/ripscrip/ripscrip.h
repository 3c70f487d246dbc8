// RIPscrip as both sides of glymora speak it: the screen, MegaNums, text
// escapes, how commands are framed on a line, and the button style. The
// writer (rip/) and the rasterizer (riprender/) both use these, so a script
// is read by the same rules it was written by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glymora {

// The RIPscrip screen: 640 × 350 (EGA), origin top-left.
inline constexpr int kRipScreenWidth = 640;
inline constexpr int kRipScreenHeight = 350;
inline constexpr int kRipMaxX = kRipScreenWidth - 1;

// MegaNums: numbers in base 36, digits 0-9 then A-Z, with no delimiter.
//
// The digit of a value: values outside 0-35 give whatever character the
// rule d + 55 gives.
char mega_digit(int d);
// `width` digits of v, the lowest first worked out by division that
// truncates toward zero; the top digit takes what is left, so a value too
// big or negative for the field still gives `width` characters.
void append_meganum(std::string& out, int v, size_t width);
// Two digits: every 16-bit number in a script is written this way.
void append_meganum(std::string& out, int16_t v);
std::string meganum2(int16_t v);
// The value of a field's digits, or nothing when a character is not a
// digit (lower case is not) or the value does not fit in an int.
std::optional<int> meganum_value(std::string_view digits);

// Text parameters: a backslash before "\", "|" and "!", so that no text can
// end a command or start one.
void append_escaped(std::string& out, std::string_view text);
// The text with every escaping backslash removed.
std::string unescaped(std::string_view text);

// The triplex stroke font (font 1) has glyphs for 0x20 to 0xFE, the bytes
// from 0x7F up in code page 437's shapes; a byte outside them draws nothing
// and takes no room. The 8x8 face (font 0) draws all 256 bytes.
inline constexpr uint8_t kTriplexFirst = 0x20;
inline constexpr uint8_t kTriplexLast = 0xFE;
bool triplex_draws(uint8_t byte);
// The text with only bytes the triplex font draws: code page 437's
// no-break space (0xFF) becomes a space, so that words stay apart; other
// bytes it cannot draw are left out.
inline constexpr uint8_t kNoBreakSpace = 0xFF;
std::string triplex_text(std::string_view text);

// Framing. A command line starts with "!" at the start of a line; each
// command on it starts with "|"; a backslash at the end of a line joins the
// next line to it.
inline constexpr char kCommandLineStart = '!';
inline constexpr char kCommandBar = '|';
// Appends the bar and the name of a command; its parameters follow.
void append_command(std::string& out, std::string_view name);

// A command split into its name (level digits 1-9, then the command
// character) and the parameters after it.
struct Command {
  std::string_view name, args;
};
// Nothing when the text holds only level digits.
std::optional<Command> split_command(std::string_view text);

// Calls `on_line` with each command line of a script (continuations
// joined), and `on_command` with each command of a line: its text between
// bars that no backslash escapes.
template <typename OnLine>
void for_each_command_line(std::string_view script, OnLine on_line);
template <typename OnCommand>
void for_each_command(std::string_view line, OnCommand on_command);

// RIP_BUTTON_STYLE (|1B): how the buttons after it look. The flag names are
// RIPscrip 1.54's.
enum ButtonFlags : int {
  kClipboard = 1,
  kInvertable = 2,
  kResetScreen = 4,
  kChisel = 8,
  kRecess = 16,
  kDropshadow = 32,
  kAutoStamp = 64,
  kIcon = 128,
  kPlain = 256,
  kBevel = 512,
  kMouse = 1024,
  kUnderlineHotkey = 2048,
  kHotIcons = 4096,
  kAdjustCentering = 8192,
  kRadioGroup = 16384,
  kSunken = 32768,
};
enum ButtonFlags2 : int {
  kCheckBoxGroup = 1,
  kHighlightHotkey = 2,
  kExplode = 4,
  kLeftJustify = 8,
  kRightJustify = 16,
};
// Where the label stands.
enum LabelOrientation : int {
  kLabelAbove = 0,
  kLabelLeft = 1,
  kLabelCentre = 2,
  kLabelRight = 3,
  kLabelBeneath = 4,
};

struct ButtonStyle {
  int width = 0, height = 0;  // both above 0: every button is this size
  int orientation = 0;
  int flags = 0;                       // ButtonFlags
  int bevel = 0;                       // the bevel's thickness
  int foreground = 0, background = 0;  // the label and its drop shadow
  int bright = 0, dark = 0, surface = 0;
  int group = 0;
  int flags2 = 0;  // ButtonFlags2
  int underline = 0, corner = 0;
  int reserved = 0;
};

// The style's fields in the order and widths of the command.
struct ButtonStyleField {
  int ButtonStyle::*field;
  size_t width;
};
inline constexpr ButtonStyleField kButtonStyleFields[] = {
    {&ButtonStyle::width, 2},      {&ButtonStyle::height, 2}, {&ButtonStyle::orientation, 2},
    {&ButtonStyle::flags, 4},      {&ButtonStyle::bevel, 2},  {&ButtonStyle::foreground, 2},
    {&ButtonStyle::background, 2}, {&ButtonStyle::bright, 2}, {&ButtonStyle::dark, 2},
    {&ButtonStyle::surface, 2},    {&ButtonStyle::group, 2},  {&ButtonStyle::flags2, 2},
    {&ButtonStyle::underline, 2},  {&ButtonStyle::corner, 2}, {&ButtonStyle::reserved, 6},
};

// Appends "|1B" and the style's fields.
void append_button_style(std::string& out, const ButtonStyle& style);

template <typename OnLine>
void for_each_command_line(std::string_view script, OnLine on_line) {
  std::string line;
  for (size_t at = 0; at <= script.size(); ++at) {
    const char c = at < script.size() ? script[at] : '\n';
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    // An odd number of backslashes ends in one that escapes the line end.
    size_t backslashes = 0;
    while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 1 && at < script.size()) {
      line.pop_back();
      if (c == '\r' && at + 1 < script.size() && script[at + 1] == '\n') ++at;
      continue;
    }
    if (!line.empty() && line[0] == kCommandLineStart) on_line(std::string_view(line));
    line.clear();
  }
}

template <typename OnCommand>
void for_each_command(std::string_view line, OnCommand on_command) {
  size_t start = std::string_view::npos;
  for (size_t k = 1; k <= line.size(); ++k) {
    if (k < line.size() && line[k] == '\\') {
      ++k;
      continue;
    }
    if (k == line.size() || line[k] == kCommandBar) {
      if (start != std::string_view::npos) on_command(line.substr(start, k - start));
      start = k + 1;
    }
  }
}

}  // namespace glymora
