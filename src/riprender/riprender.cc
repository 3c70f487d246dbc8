#include "riprender/riprender.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fonts/fonts.h"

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

// Button style flags (RIPscrip 1.54, RIP_BUTTON_STYLE).
enum : int {
  kChisel = 8,
  kRecess = 16,
  kDropshadow = 32,
  kPlain = 256,
  kBevel = 512,
  kUnderline = 2048,
  kAdjustCentering = 8192,
  kSunken = 32768,
};
enum : int { kHighlightKey = 2, kLeftJustify = 8, kRightJustify = 16 };

constexpr int kMaxBevel = 64;

struct ButtonStyle {
  int width = 0, height = 0, orient = 2, flags = 0, bevel = 0;
  int fore = 15, back = 0, bright = 15, dark = 8, surface = 7, flags2 = 0, underline = 15,
      corner = 7;
};

struct State {
  Image image{kRipScreenWidth, kRipScreenHeight};
  int colour = 15;
  bool xor_mode = false;
  uint16_t pattern = 0xFFFF;
  int thickness = 1;
  int font = 0, size = 1;
  int x = 0, y = 0;  // the drawing position
  ButtonStyle style;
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

// A MegaNum of `width` digits at `at`, or false when the digits are not.
bool meganum(std::string_view args, size_t at, size_t width, int& value) {
  if (at + width > args.size()) return false;
  value = 0;
  for (size_t k = at; k < at + width; ++k) {
    const char c = args[k];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    value = value * 36 + digit;
  }
  return true;
}

// Reads the fixed-width MegaNums at the start of `args`.
bool meganums(std::string_view args, std::initializer_list<std::pair<int*, size_t>> fields) {
  size_t at = 0;
  for (auto [value, width] : fields) {
    if (!meganum(args, at, width, *value)) return false;
    at += width;
  }
  return true;
}

// A text parameter with RIPscrip's escapes undone.
std::string unescaped(std::string_view text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\\' && k + 1 < text.size()) ++k;
    out += text[k];
  }
  return out;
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
  switch (b.orient) {
    case 0:
      y = y0 - (m.drop + 1) - 1;
      break;  // above
    case 1:
      x = x0 - width - 4;
      break;  // to the left
    case 3:
      x = x1 + 4;
      break;  // to the right
    case 4:
      y = y1 + 2 - m.top;
      break;  // beneath
    default:
      break;  // centred
  }
  if (b.flags & kDropshadow) text(s, x + 1, y + 1, label, b.back);
  text(s, x, y, label, b.fore);
  const size_t key =
      hotkey > 0 && hotkey < 255 ? label.find(static_cast<char>(hotkey)) : std::string::npos;
  if (key == std::string::npos) return;
  const int key_x = x + rip_text_width(std::string_view(label).substr(0, key), s.font, s.size);
  if (b.flags2 & kHighlightKey)
    text(s, key_x, y, std::string_view(label).substr(key, 1), b.underline);
  if (b.flags & kUnderline) {
    const int under = y + m.base + 2;
    line(s, key_x, under,
         key_x + rip_text_width(std::string_view(label).substr(key, 1), s.font, s.size) - 1, under,
         b.underline, 0xFFFF, 1);
  }
}

void button(State& s, std::string_view args) {
  int x0, y0, x1, y1, hotkey;
  if (!meganums(args, {{&x0, 2}, {&y0, 2}, {&x1, 2}, {&y1, 2}, {&hotkey, 2}})) return;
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
  const std::string_view blocks = args.size() > 12 ? args.substr(12) : std::string_view();
  const size_t first = blocks.find("<>");
  if (first == std::string_view::npos) return;
  const std::string_view rest = blocks.substr(first + 2);
  const std::string label = unescaped(rest.substr(0, rest.find("<>")));
  if (!label.empty()) button_label(s, x0, y0, x1, y1, label, hotkey);
}

void command(State& s, std::string_view cmd) {
  size_t level = 0;
  while (level < cmd.size() && cmd[level] >= '1' && cmd[level] <= '9') ++level;
  if (level >= cmd.size()) return;
  const std::string_view name = cmd.substr(0, level + 1), args = cmd.substr(level + 1);
  int a = 0, b = 0, c = 0, d = 0;
  if (name == "*") {
    s.image = Image(kRipScreenWidth, kRipScreenHeight);
    s.colour = 15, s.xor_mode = false, s.pattern = 0xFFFF, s.thickness = 1, s.font = 0, s.size = 1;
  } else if (name == "c" && meganums(args, {{&a, 2}})) {
    s.colour = a & 0x0F;
  } else if (name == "W" && meganums(args, {{&a, 2}})) {
    s.xor_mode = a == 1;
  } else if (name == "=" && meganums(args, {{&a, 2}, {&b, 4}, {&c, 2}})) {
    static constexpr uint16_t kPatterns[] = {0xFFFF, 0x3333, 0x1E3F, 0x1F1F};
    s.pattern = a < 4 ? kPatterns[a] : static_cast<uint16_t>(b);
    s.thickness = c >= 3 ? 3 : 1;
  } else if (name == "L" && meganums(args, {{&a, 2}, {&b, 2}, {&c, 2}, {&d, 2}})) {
    line(s, a, b, c, d, s.colour, s.pattern, s.thickness);
  } else if (name == "m" && meganums(args, {{&a, 2}, {&b, 2}})) {
    s.x = a, s.y = b;
  } else if (name == "Y" && meganums(args, {{&a, 2}, {&b, 2}, {&c, 2}})) {
    s.font = a, s.size = std::clamp(c, 1, 10);
  } else if (name == "@" && meganums(args, {{&a, 2}, {&b, 2}})) {
    s.x = a + text(s, a, b, unescaped(args.substr(4)), s.colour), s.y = b;
  } else if (name == "T") {
    s.x += text(s, s.x, s.y, unescaped(args), s.colour);
  } else if (name == "1B") {
    ButtonStyle& st = s.style;
    int reserved = 0, group = 0;
    meganums(args, {{&st.width, 2},
                    {&st.height, 2},
                    {&st.orient, 2},
                    {&st.flags, 4},
                    {&st.bevel, 2},
                    {&st.fore, 2},
                    {&st.back, 2},
                    {&st.bright, 2},
                    {&st.dark, 2},
                    {&st.surface, 2},
                    {&group, 2},
                    {&st.flags2, 2},
                    {&st.underline, 2},
                    {&st.corner, 2},
                    {&reserved, 6}});
    for (int* colour :
         {&st.fore, &st.back, &st.bright, &st.dark, &st.surface, &st.underline, &st.corner})
      *colour &= 0x0F;
    // A bevel wider than the screen's own margins draws nothing more, and
    // must not make a hostile script slow.
    st.bevel = std::min(st.bevel, kMaxBevel);
  } else if (name == "1U") {
    button(s, args);
  }
  // |1K, |# and anything else draw nothing.
}

// The commands of one RIPscrip line: split at every "|" that no backslash
// escapes.
void command_line(State& s, std::string_view line) {
  size_t start = std::string_view::npos;
  for (size_t k = 1; k <= line.size(); ++k) {
    if (k < line.size() && line[k] == '\\') {
      ++k;
      continue;
    }
    if (k == line.size() || line[k] == '|') {
      if (start != std::string_view::npos) command(s, line.substr(start, k - start));
      start = k + 1;
    }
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
  std::string line;
  for (size_t at = 0; at <= script.size(); ++at) {
    const char c = at < script.size() ? script[at] : '\n';
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    // A backslash at the end of a line joins the next one to it.
    size_t backslashes = 0;
    while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\') ++backslashes;
    if (backslashes % 2 == 1 && at < script.size()) {
      line.pop_back();
      if (c == '\r' && at + 1 < script.size() && script[at + 1] == '\n') ++at;
      continue;
    }
    if (!line.empty() && line[0] == '!') command_line(s, line);
    line.clear();
  }
  return std::move(s.image);
}

}  // namespace glymora
