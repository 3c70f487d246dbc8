#include "riprender/riprender.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "fonts/fonts.h"
#include "ripscrip/ripscrip.h"

namespace glymora {

namespace {

// RIPscrip's text metrics (top of the characters and the baseline, from
// the top of the cell) for the 8 × 8 face and the triplex face, sizes 1-10.
struct Metric {
  int top, base, drop;
};
constexpr Metric kDefaultMetrics[10] = {{0, 6, 7},   {0, 13, 15}, {0, 20, 23}, {0, 27, 31},
                                        {0, 34, 39}, {0, 41, 47}, {0, 48, 55}, {0, 55, 63},
                                        {0, 62, 71}, {0, 69, 79}};
constexpr Metric kTriplexMetrics[10] = {{6, 18, 22},   {6, 20, 24},   {8, 23, 28},  {10, 31, 38},
                                        {13, 41, 50},  {16, 51, 62},  {20, 62, 76}, {25, 77, 94},
                                        {30, 93, 114}, {40, 124, 152}};
// The Hershey grid's cap height and baseline: its glyphs stand between them.
constexpr int kHersheyTop = -12, kHersheyBase = 9;

constexpr int kMaxBevel = 64;

// The style a script starts with, before any RIP_BUTTON_STYLE.
constexpr ButtonStyle kStartStyle{.orientation = kLabelCentre,
                                  .foreground = 15,
                                  .bright = 15,
                                  .dark = 8,
                                  .surface = 7,
                                  .underline = 15,
                                  .corner = 7};

struct State {
  Image image{kRipScreenWidth, kRipScreenHeight};
  int colour = 15;
  bool xor_mode = false;
  uint16_t pattern = 0xFFFF;
  int thickness = 1;
  int font = 0, size = 1;
  int x = 0, y = 0;  // the drawing position
  ButtonStyle style = kStartStyle;
};

const Metric& metric(int font, int size) {
  const int k = std::clamp(size, 1, 10) - 1;
  return font == 0 ? kDefaultMetrics[k] : kTriplexMetrics[k];
}

void put(State& s, int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kRipScreenWidth || y >= kRipScreenHeight) return;
  uint8_t& pixel =
      s.image.pixels[static_cast<size_t>(y) * kRipScreenWidth + static_cast<size_t>(x)];
  pixel = static_cast<uint8_t>((s.xor_mode ? pixel ^ colour : colour) & 0x0F);
}

// Bresenham, with the 16-bit line pattern (its top bit toward the start)
// and a thickness of 1 or 3 across the line's main direction.
void line(State& s, int x0, int y0, int x1, int y1, int colour, uint16_t pattern, int thickness) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const bool steep = -dy > dx;
  int error = dx + dy;
  for (int step = 0;; ++step) {
    if (pattern & (0x8000 >> (step % 16)))
      for (int t = -(thickness / 2); t <= thickness / 2; ++t)
        put(s, steep ? x0 + t : x0, steep ? y0 : y0 + t, colour);
    if (x0 == x1 && y0 == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x0 += sx;
    if (twice <= dx) error += dx, y0 += sy;
  }
}

void fill(State& s, int x0, int y0, int x1, int y1, int colour) {
  for (int y = std::max(0, y0); y <= std::min(kRipScreenHeight - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(kRipScreenWidth - 1, x1); ++x) put(s, x, y, colour);
}

void frame(State& s, int x0, int y0, int x1, int y1, int top_left, int bottom_right) {
  line(s, x0, y0, x1, y0, top_left, 0xFFFF, 1);
  line(s, x0, y0, x0, y1, top_left, 0xFFFF, 1);
  line(s, x0, y1, x1, y1, bottom_right, 0xFFFF, 1);
  line(s, x1, y0, x1, y1, bottom_right, 0xFFFF, 1);
}

const fonts::StrokeGlyph* stroke_glyph(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 0x20 && code < 0x7F ? &fonts::kTriplexGlyphs[code - 0x20] : nullptr;
}

// Draws a text with its cell's top-left corner at (x, y); returns its width.
int text(State& s, int x, int y, std::string_view str, int colour) {
  const int size = std::clamp(s.size, 1, 10);
  const int start = x;
  for (char c : str) {
    const auto code = static_cast<unsigned char>(c);
    if (s.font == 0) {
      if (code >= 0x20 && code < 0x7F)
        for (int row = 0; row < 8 * size; ++row)
          for (int col = 0; col < 8 * size; ++col)
            if (fonts::kBitmap8x8[code - 0x20][row / size] & (0x80 >> (col / size)))
              put(s, x + col, y + row, colour);
      x += 8 * size;
      continue;
    }
    const fonts::StrokeGlyph* glyph = stroke_glyph(c);
    if (!glyph) continue;
    const Metric& m = metric(s.font, size);
    const double scale = static_cast<double>(m.base - m.top) / (kHersheyBase - kHersheyTop);
    auto px = [&](int gx) { return x + static_cast<int>((gx - glyph->left) * scale + 0.5); };
    auto py = [&](int gy) {
      return y + m.top + static_cast<int>((gy - kHersheyTop) * scale + 0.5);
    };
    for (uint16_t k = 1; k < glyph->count; ++k) {
      const fonts::StrokePoint& a = fonts::kTriplexPoints[glyph->first + k - 1];
      const fonts::StrokePoint& b = fonts::kTriplexPoints[glyph->first + k];
      if (!b.pen_up) line(s, px(a.x), py(a.y), px(b.x), py(b.y), colour, 0xFFFF, 1);
    }
    x += static_cast<int>((glyph->right - glyph->left) * scale + 0.5);
  }
  return x - start;
}

void button_label(State& s, int x0, int y0, int x1, int y1, const std::string& label, int hotkey) {
  const ButtonStyle& b = s.style;
  const int width = rip_text_width(label, s.font, s.size);
  const Metric& m = metric(s.font, s.size);
  const bool descends = std::any_of(label.begin(), label.end(), [](char c) {
    return std::string_view("Qgjpqy").find(c) !=
           std::string_view::npos;  // RIPscrip's low_char table, in ASCII
  });
  const int height = ((b.flags & kAdjustCentering) && descends ? m.drop : m.base) - m.top + 1;
  const int indent = b.flags & kChisel ? 20 : 10;
  int x = (x0 + x1 + 1) / 2 - width / 2;
  if (b.flags2 & kLeftJustify) x = x0 + indent;
  if (b.flags2 & kRightJustify) x = x1 + 1 - indent - width;
  int y = (y0 + y1 + 1) / 2 - height / 2 - m.top;
  switch (b.orientation) {
    case kLabelAbove:
      y = y0 - (m.drop + 1) - 1;
      break;
    case kLabelLeft:
      x = x0 - width - 4;
      break;
    case kLabelRight:
      x = x1 + 4;
      break;
    case kLabelBeneath:
      y = y1 + 2 - m.top;
      break;
    default:
      break;  // centred
  }
  if (b.flags & kDropshadow) text(s, x + 1, y + 1, label, b.background);
  text(s, x, y, label, b.foreground);
  const size_t key =
      hotkey > 0 && hotkey < 255 ? label.find(static_cast<char>(hotkey)) : std::string::npos;
  if (key == std::string::npos) return;
  const int key_x = x + rip_text_width(std::string_view(label).substr(0, key), s.font, s.size);
  if (b.flags2 & kHighlightHotkey)
    text(s, key_x, y, std::string_view(label).substr(key, 1), b.underline);
  if (b.flags & kUnderlineHotkey) {
    const int under = y + m.base + 2;
    line(s, key_x, under,
         key_x + rip_text_width(std::string_view(label).substr(key, 1), s.font, s.size) - 1, under,
         b.underline, 0xFFFF, 1);
  }
}

// A command's numeric parameters, decoded before its handler runs, and the
// text after them.
// The most fields a command has: the button style's.
constexpr size_t kMaxFields = std::size(kButtonStyleFields);
struct Args {
  std::array<int, kMaxFields> n{};
  size_t count = 0;  // the fields read
  std::string_view text;
};

using Handler = void (*)(State&, const Args&);

// Most commands need every field; a button style cut short or with a bad
// digit keeps the fields it read before it.
enum class Need { all, leading };

struct CommandRow {
  std::string_view name;
  std::array<uint8_t, kMaxFields> widths;  // each field's digits, 0 after the last
  Need need;
  Handler handler;
};

// RIP_RESET_WINDOWS: a clear screen and the drawing defaults, the button
// style and the drawing position kept.
void reset_windows(State& s, const Args&) {
  s.image = Image(kRipScreenWidth, kRipScreenHeight);
  s.colour = 15, s.xor_mode = false, s.pattern = 0xFFFF, s.thickness = 1, s.font = 0, s.size = 1;
}

void set_colour(State& s, const Args& a) { s.colour = a.n[0] & 0x0F; }

// RIP_WRITE_MODE: 01 is XOR, anything else copies.
void write_mode(State& s, const Args& a) { s.xor_mode = a.n[0] == 1; }

// RIP_LINE_STYLE: four set patterns or the user's own, thickness 1 or 3.
void line_style(State& s, const Args& a) {
  static constexpr uint16_t kPatterns[] = {0xFFFF, 0x3333, 0x1E3F, 0x1F1F};
  s.pattern = a.n[0] < 4 ? kPatterns[a.n[0]] : static_cast<uint16_t>(a.n[1]);
  s.thickness = a.n[2] >= 3 ? 3 : 1;
}

void draw_line(State& s, const Args& a) {
  line(s, a.n[0], a.n[1], a.n[2], a.n[3], s.colour, s.pattern, s.thickness);
}

void move_to(State& s, const Args& a) { s.x = a.n[0], s.y = a.n[1]; }

// RIP_FONT_STYLE: font, direction (not drawn), size; the reserved field
// after them is not read.
void font_style(State& s, const Args& a) { s.font = a.n[0], s.size = std::clamp(a.n[2], 1, 10); }

void text_xy(State& s, const Args& a) {
  s.x = a.n[0] + text(s, a.n[0], a.n[1], unescaped(a.text), s.colour), s.y = a.n[1];
}

void text_here(State& s, const Args& a) { s.x += text(s, s.x, s.y, unescaped(a.text), s.colour); }

void button_style(State& s, const Args& a) {
  ButtonStyle& st = s.style;
  for (size_t k = 0; k < a.count; ++k) st.*kButtonStyleFields[k].field = a.n[k];
  for (int ButtonStyle::*colour :
       {&ButtonStyle::foreground, &ButtonStyle::background, &ButtonStyle::bright,
        &ButtonStyle::dark, &ButtonStyle::surface, &ButtonStyle::underline, &ButtonStyle::corner})
    st.*colour &= 0x0F;
  // A bevel wider than the screen's own margins draws nothing more, and
  // must not make a hostile script slow.
  st.bevel = std::min(st.bevel, kMaxBevel);
}

// RIP_BUTTON: x0, y0, x1, y1, hotkey, then a flags and a reserved digit
// before the texts.
void button(State& s, const Args& a) {
  int x0 = a.n[0], y0 = a.n[1], x1 = a.n[2], y1 = a.n[3];
  const int hotkey = a.n[4];
  const ButtonStyle& b = s.style;
  if (b.width > 0 && b.height > 0) {
    x1 = x0 + b.width - 1;
    y1 = y0 + b.height - 1;
  }
  if (b.flags & kPlain) fill(s, x0, y0, x1, y1, b.surface);
  if (b.flags & kChisel) {
    const int h = y1 - y0 + 1;
    static constexpr int kInsets[][3] = {{12, 1, 1},   {25, 3, 2},   {40, 4, 3},
                                         {75, 6, 5},   {150, 7, 5},  {200, 8, 6},
                                         {250, 10, 7}, {300, 11, 8}, {1 << 30, 13, 9}};
    int ix = 13, iy = 9;
    for (const auto& inset : kInsets)
      if (h < inset[0]) {
        ix = inset[1], iy = inset[2];
        break;
      }
    frame(s, x0 + ix + 1, y0 + iy + 1, x1 - ix + 1, y1 - iy + 1, b.bright, b.bright);
    frame(s, x0 + ix, y0 + iy, x1 - ix, y1 - iy, b.dark, b.dark);
  }
  if (b.flags & kSunken) frame(s, x0 + 1, y0 + 1, x1 - 1, y1 - 1, b.dark, b.bright);
  int outer = 0;
  if (b.flags & kBevel) {
    for (int k = 1; k <= b.bevel; ++k) {
      frame(s, x0 - k, y0 - k, x1 + k, y1 + k, b.bright, b.dark);
      put(s, x1 + k, y0 - k, b.corner);
      put(s, x0 - k, y1 + k, b.corner);
    }
    outer = b.bevel;
  }
  if (b.flags & kRecess) {
    frame(s, x0 - outer - 1, y0 - outer - 1, x1 + outer + 1, y1 + outer + 1, 0, 0);
    frame(s, x0 - outer - 2, y0 - outer - 2, x1 + outer + 2, y1 + outer + 2, b.dark, b.bright);
  }
  // The text blocks: icon<>label<>host command.
  const std::string_view blocks = a.text.size() > 2 ? a.text.substr(2) : std::string_view();
  const size_t first = blocks.find("<>");
  if (first == std::string_view::npos) return;
  const std::string_view rest = blocks.substr(first + 2);
  const std::string label = unescaped(rest.substr(0, rest.find("<>")));
  if (!label.empty()) button_label(s, x0, y0, x1, y1, label, hotkey);
}

constexpr std::array<uint8_t, kMaxFields> button_style_widths() {
  std::array<uint8_t, kMaxFields> widths{};
  for (size_t k = 0; k < kMaxFields; ++k)
    widths[k] = static_cast<uint8_t>(kButtonStyleFields[k].width);
  return widths;
}

// The commands drawn; |1K, |# and any other draw nothing.
constexpr CommandRow kCommands[] = {
    {"*", {}, Need::all, reset_windows},                         // RIP_RESET_WINDOWS
    {"c", {2}, Need::all, set_colour},                           // RIP_COLOR
    {"W", {2}, Need::all, write_mode},                           // RIP_WRITE_MODE
    {"=", {2, 4, 2}, Need::all, line_style},                     // RIP_LINE_STYLE
    {"L", {2, 2, 2, 2}, Need::all, draw_line},                   // RIP_LINE
    {"m", {2, 2}, Need::all, move_to},                           // RIP_MOVE
    {"Y", {2, 2, 2}, Need::all, font_style},                     // RIP_FONT_STYLE
    {"@", {2, 2}, Need::all, text_xy},                           // RIP_TEXT_XY
    {"T", {}, Need::all, text_here},                             // RIP_TEXT
    {"1B", button_style_widths(), Need::leading, button_style},  // RIP_BUTTON_STYLE
    {"1U", {2, 2, 2, 2, 2}, Need::all, button},                  // RIP_BUTTON
};

// Reads the row's fields from the start of `args`; false when the command
// cannot run.
bool decode(const CommandRow& row, std::string_view args, Args& a) {
  size_t wanted = 0, at = 0;
  while (wanted < kMaxFields && row.widths[wanted] != 0) ++wanted;
  for (; a.count < wanted; ++a.count) {
    const size_t width = row.widths[a.count];
    if (at + width > args.size()) break;
    const std::optional<int> value = meganum_value(args.substr(at, width));
    if (!value) break;
    a.n[a.count] = *value;
    at += width;
  }
  a.text = args.substr(at);
  return row.need == Need::leading || a.count == wanted;
}

void command(State& s, std::string_view text) {
  const std::optional<Command> cmd = split_command(text);
  if (!cmd) return;
  for (const CommandRow& row : kCommands)
    if (row.name == cmd->name) {
      Args a;
      if (decode(row, cmd->args, a)) row.handler(s, a);
      return;
    }
}
}  // namespace

int rip_text_width(std::string_view str, int font, int size) {
  size = std::clamp(size, 1, 10);
  if (font == 0) return static_cast<int>(str.size()) * 8 * size;
  const Metric& m = metric(font, size);
  const double scale = static_cast<double>(m.base - m.top) / (kHersheyBase - kHersheyTop);
  int width = 0;
  for (char c : str)
    if (const fonts::StrokeGlyph* glyph = stroke_glyph(c))
      width += static_cast<int>((glyph->right - glyph->left) * scale + 0.5);
  return width;
}

Image draw_rip(std::string_view script) {
  State s;
  for_each_command_line(script, [&](std::string_view line) {
    for_each_command(line, [&](std::string_view text) { command(s, text); });
  });
  return std::move(s.image);
}

}  // namespace glymora
