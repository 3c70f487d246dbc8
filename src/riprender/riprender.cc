#include "riprender/riprender.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "fonts/fonts.h"
#include "ripscrip/ripscrip.h"

namespace glymora {

namespace {

// The drawing follows SyncTERM's RIP engine (src/syncterm/ripper.c in
// SynchronetBBS/sbbs, which follows RIPterm 1.54), element by element; the
// citations below are to that file.

// Text metrics: the top of the characters, the baseline and the bottom of
// the descenders, from the top of the cell, for the 8 × 8 face and the
// triplex face at sizes 1-10 (font_metrics, ripper.c:7276).
struct Metric {
  int top, base, drop;
};
constexpr Metric kDefaultMetrics[10] = {{0, 6, 7},   {0, 13, 15}, {0, 20, 23}, {0, 27, 31},
                                        {0, 34, 39}, {0, 41, 47}, {0, 48, 55}, {0, 55, 63},
                                        {0, 62, 71}, {0, 69, 79}};
constexpr Metric kTriplexMetrics[10] = {{6, 18, 22},   {6, 20, 24},   {8, 23, 28},  {10, 31, 38},
                                        {13, 41, 50},  {16, 51, 62},  {20, 62, 76}, {25, 77, 94},
                                        {30, 93, 114}, {40, 124, 152}};
// A stroked font's points and widths are scaled by size as mult / div, each
// product truncated (stroke_mults, stroke_divs: ripper.c:7255-7256).
constexpr int kStrokeMult[11] = {1, 3, 2, 3, 1, 4, 5, 2, 5, 3, 4};
constexpr int kStrokeDiv[11] = {1, 5, 3, 4, 1, 3, 3, 1, 2, 1, 1};
// The triplex font's cell: 24 above the baseline, 7 below (its header,
// bytes 0x88 and 0x8a); a glyph's points hang from the cell's top by this
// height (write_char, ripper.c:9598-9599).
constexpr int kTriplexCell = 24 + 7;
// The Hershey glyphs stand on the baseline at 9 and are as tall as the
// triplex font's capitals; their advances go in at 10/11 and their shapes
// at 9/10, which brings their words closest to the triplex font's.
constexpr int kHersheyBase = 9;
int stroke_units(int hershey_width) { return (hershey_width * 10 + 5) / 11; }
int shape_units(int hershey_x) { return (hershey_x * 9 + 5) / 10; }

// The characters with a descender (low_char, ripper.c:7258).
bool descends(unsigned char c) {
  static constexpr std::string_view kLow = "Qgjpqy";
  if (c < 0x80) return kLow.find(static_cast<char>(c)) != std::string_view::npos;
  return c == 128 || c == 135 || c == 152 || c == 159 || c == 171 || c == 172 ||
         (c >= 176 && c <= 223) || c == 230 || c == 244;
}

constexpr int kMaxBevel = 64;

// The style a script starts with, before any RIP_BUTTON_STYLE.
constexpr ButtonStyle kStartStyle{.orientation = kLabelCentre,
                                  .foreground = 15,
                                  .bright = 15,
                                  .dark = 8,
                                  .surface = 7,
                                  .underline = 15,
                                  .corner = 7};

// What a button draws inside its box; a style without one of these flags
// keeps the last one's (ripper.c:15805-15810).
enum class ButtonKind { icon, clipboard, plain };

struct State {
  Image image{kRipScreenWidth, kRipScreenHeight};
  int colour = 15;
  bool xor_mode = false;
  uint16_t pattern = 0xFFFF;
  int thickness = 1;
  int font = 0, size = 1;
  int x = 0, y = 0;  // the drawing position
  ButtonStyle style = kStartStyle;
  ButtonKind kind = ButtonKind::plain;
  bool blank = true;  // nothing drawn since the screen was cleared
};

const Metric& metric(int font, int size) {
  const int k = std::clamp(size, 1, 10) - 1;
  return font == 0 ? kDefaultMetrics[k] : kTriplexMetrics[k];
}

uint8_t* pixel_at(State& s, int x, int y) {
  if (x < 0 || y < 0 || x >= kRipScreenWidth || y >= kRipScreenHeight) return nullptr;
  return &s.image.pixels[static_cast<size_t>(y) * kRipScreenWidth + static_cast<size_t>(x)];
}

// A pixel in the colour (set_pixel): buttons and the 8 × 8 face.
void put(State& s, int x, int y, int colour) {
  if (uint8_t* pixel = pixel_at(s, x, y)) *pixel = static_cast<uint8_t>(colour & 0x0F);
}

// A pixel of a line, in the write mode (draw_pixel).
void plot(State& s, int x, int y, int colour) {
  if (uint8_t* pixel = pixel_at(s, x, y))
    *pixel = static_cast<uint8_t>((s.xor_mode ? *pixel ^ colour : colour) & 0x0F);
}

// Bresenham from the upper end (the first when both are level), the
// pattern's lowest bit first (set_line, ripper.c:9936-10033); a thickness
// of 3 adds the lines one pixel to either side across the main direction.
template <typename Pixel>
void line(State& s, int x1, int y1, int x2, int y2, int colour, uint16_t pattern, int thickness,
          Pixel pixel) {
  const int ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
  if (y2 < y1) std::swap(x1, x2), std::swap(y1, y2);
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int step_x = x2 < x1 ? -1 : 1, step_y = y2 < y1 ? -1 : 1;
  const bool wide = dx >= dy;
  const int major = wide ? dx : dy, minor = wide ? dy : dx;
  int error = 2 * minor - major;
  int x = x1, y = y1;
  for (int k = 0; k <= major; ++k) {
    if (pattern & (1u << (k % 16))) pixel(s, x, y, colour);
    if (error >= 0) {
      (wide ? y : x) += wide ? step_y : step_x;
      error -= 2 * major;
    }
    error += 2 * minor;
    (wide ? x : y) += wide ? step_x : step_y;
  }
  if (thickness == 3)
    for (int side = -1; side <= 1; side += 2) {
      if (std::abs(ox2 - ox1) >= std::abs(oy2 - oy1))
        line(s, ox1, oy1 + side, ox2, oy2 + side, colour, pattern, 1, pixel);
      else
        line(s, ox1 + side, oy1, ox2 + side, oy2, colour, pattern, 1, pixel);
    }
}

void solid(State& s, int x1, int y1, int x2, int y2, int colour) {
  line(s, x1, y1, x2, y2, colour, 0xFFFF, 1, put);
}

// A ring a pixel wide: its top and left edges in `lit`, its right and
// bottom edges in `shaded`, its four corners in `corner`; the bevel's rings
// and the recess's are drawn so.
void ring(State& s, int l, int t, int r, int bt, int lit, int shaded, int corner) {
  solid(s, l, t, r, t, lit);
  solid(s, l, t, l, bt, lit);
  solid(s, r, bt, r, t, shaded);
  solid(s, r, bt, l, bt, shaded);
  put(s, l, t, corner);
  put(s, r, t, corner);
  put(s, l, bt, corner);
  put(s, r, bt, corner);
}

// The triplex font draws code page 437's upper half too (ripscrip.h); the
// stroked face has ASCII only, so a letter is drawn as its base letter.
const fonts::StrokeGlyph* stroke_glyph(unsigned char code) {
  if (code >= 0x80 && triplex_draws(code))
    code = static_cast<unsigned char>(ascii_letters(code)[0]);
  return code >= 0x20 && code < 0x7F ? &fonts::kTriplexGlyphs[code - 0x20] : nullptr;
}

// A character's width before its size (char_width_raw, ripper.c:9412).
int raw_width(int font, unsigned char code) {
  if (font == 0) return 8;
  const fonts::StrokeGlyph* glyph = stroke_glyph(code);
  return glyph ? stroke_units(glyph->right - glyph->left) : 0;
}

// A text's width: the raw widths summed, then scaled once (str_textwidth,
// ripper.c:9441).
int text_width(std::string_view str, int font, int size) {
  int width = 0;
  for (char c : str) width += raw_width(font, static_cast<unsigned char>(c));
  if (font == 0) return width * size;
  return width * kStrokeMult[size] / kStrokeDiv[size];
}

// One character with its cell's top-left corner at the drawing position,
// which it moves on by the character's own scaled width (write_char,
// ripper.c:9496).
void draw_char(State& s, unsigned char code, int colour) {
  const int size = s.size;
  if (s.font == 0) {
    // A character starting too near the right or bottom edge is left out.
    const int reach = 8 * size - 2;
    if (s.x >= 0 && s.x < kRipMaxX - reach && s.y >= 0 && s.y < kRipScreenHeight - 1 - reach &&
        code >= 0x20)
      for (int row = 0; row < 8; ++row) {
        const uint8_t bits = fonts::kBitmap8x8[code][row];
        if (bits == 0) continue;
        for (int ys = 0; ys < size; ++ys)
          for (int col = 0; col < 8; ++col)
            if (bits & (0x80 >> col))
              for (int xs = 0; xs < size; ++xs)
                put(s, s.x + col * size + xs, s.y + row * size + ys, colour);
      }
    s.x += 8 * size;
    return;
  }
  const fonts::StrokeGlyph* glyph = stroke_glyph(code);
  if (!glyph) return;
  const int mult = kStrokeMult[size], div = kStrokeDiv[size];
  const int height = kTriplexCell * mult / div;
  const int x0 = s.x, y0 = s.y;
  auto at_x = [&](int hx) { return x0 + shape_units(hx - glyph->left) * mult / div; };
  auto at_y = [&](int hy) { return y0 + height - (kHersheyBase - hy) * mult / div; };
  int x = x0, y = y0;
  for (uint16_t k = 0; k < glyph->count; ++k) {
    const fonts::StrokePoint& p = fonts::kTriplexPoints[glyph->first + k];
    const int nx = at_x(p.x), ny = at_y(p.y);
    if (!p.pen_up && k > 0) line(s, x, y, nx, ny, colour, 0xFFFF, 1, plot);
    x = nx, y = ny;
  }
  s.x = x0 + raw_width(1, code) * mult / div;
  s.y = y0;
}

void draw_text(State& s, std::string_view str, int colour) {
  s.blank = false;
  for (char c : str) draw_char(s, static_cast<unsigned char>(c), colour);
}

// Where a button's label is drawn from: the left of its first character and
// the top of its cells.
struct LabelPlace {
  int x = 0, y = 0;
};

bool has_descender(std::string_view label) {
  return std::any_of(label.begin(), label.end(),
                     [](char c) { return descends(static_cast<unsigned char>(c)); });
}

// The label around or inside its box by the style's orientation
// (draw_button, ripper.c:10990-11170): the box is the command's corners,
// its right and bottom edges just outside the button.
LabelPlace label_place(const State& s, int bx1, int by1, int bx2, int by2, std::string_view label) {
  const ButtonStyle& b = s.style;
  const Metric& m = metric(s.font, s.size);
  const int width = text_width(label, s.font, s.size);
  int height = m.base - m.top + 1;
  const bool low = has_descender(label);
  const int descender = m.drop - m.base;
  if (low && (b.flags & kAdjustCentering)) height += descender;
  const bool bevel = b.flags & kBevel;
  const int bev = bevel ? (b.bevel == 0 ? 1 : b.bevel) : 0;
  const int rec = b.flags & kRecess ? 2 : 0;
  const int raw_w = bx2 - bx1;
  const int ext_x0 = bx1 - rec - bev, ext_y0 = by1 - rec - bev;
  const int ext_x1 = bx2 - 1 + rec + bev, ext_y1 = by2 - 1 + rec + bev;
  const int ext_w = raw_w + 2 * bev, ext_h = by2 - by1 + 2 * bev;
  const int ydiff = ext_h - height;
  auto centre_x = [&] {  // button_hcenter_x, ripper.c:10694
    const int indent = b.flags & kChisel ? 20 : 10;
    if ((b.flags2 & kLeftJustify) && bevel) return ext_x0 + indent;
    if ((b.flags2 & kRightJustify) && bevel) return ext_x0 + ext_w - indent - width;
    if (b.flags2 & kLeftJustify) return bx1;
    if (b.flags2 & kRightJustify) return bx2 - width;
    return bx1 + (raw_w - width) / 2;
  };
  const int beside =
      ext_y0 + ydiff / 2 + 2 - ((b.flags & kUnderlineHotkey) ? 1 : 0) + (low ? descender / 2 : 0);
  int x = 0, top = 0;
  switch (b.orientation) {
    case kLabelAbove:
      x = centre_x();
      top = ext_y0 - 5 - height - (low && (b.flags & kAdjustCentering) ? descender : 0);
      break;
    case kLabelLeft:
      x = ext_x0 - width - 8, top = beside;
      break;
    case kLabelCentre:
      x = centre_x(), top = ext_y0 + ydiff / 2 + 1;
      break;
    case kLabelRight:
      x = ext_x1 + 8, top = beside;
      break;
    case kLabelBeneath:
      x = centre_x(), top = ext_y1 + 3;
      break;
    default:
      x = bx1, top = ext_y0;
      break;
  }
  if (b.flags & kRecess) top += 2;
  if (s.kind != ButtonKind::clipboard || !low) --top;
  return {x, top - m.top};
}

// Where the hotkey stands in the label, when the style marks it; npos
// otherwise.
size_t marked_hotkey(const ButtonStyle& b, std::string_view label, int hotkey) {
  if (!(b.flags2 & kHighlightHotkey) && !(b.flags & kUnderlineHotkey)) return std::string::npos;
  for (size_t k = 0; k < label.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(label[k])) == std::toupper(hotkey & 0xFF)) return k;
  return std::string::npos;
}

// The label's text, its hotkey in the underline colour when the style
// highlights it and underlined when the style says so.
void label_text(State& s, LabelPlace at, std::string_view text, size_t key) {
  const ButtonStyle& b = s.style;
  const Metric& m = metric(s.font, s.size);
  const int key_x =
      key == std::string::npos ? at.x : at.x + text_width(text.substr(0, key), s.font, s.size);
  const int key_w = key == std::string::npos ? 0 : text_width(text.substr(key, 1), s.font, s.size);
  s.x = at.x, s.y = at.y;
  if (key != std::string::npos && (b.flags2 & kHighlightHotkey)) {
    draw_text(s, text.substr(0, key), b.foreground);
    s.x = key_x;
    draw_text(s, text.substr(key, 1), b.underline);
    s.x = key_x + key_w;
    draw_text(s, text.substr(key + 1), b.foreground);
  } else {
    draw_text(s, text, b.foreground);
  }
  if (key != std::string::npos && (b.flags & kUnderlineHotkey)) {
    const int bottom = descends(static_cast<unsigned char>(text[key])) ? m.drop : m.base;
    const int under = at.y + bottom + 3 + ((b.flags & kDropshadow) ? 1 : 0);
    solid(s, key_x, under, key_x + key_w - 2, under, b.underline);
  }
}

// A button's label: its drop shadow, then its text.
void button_label(State& s, int bx1, int by1, int bx2, int by2, const std::string& label,
                  int hotkey) {
  const LabelPlace at = label_place(s, bx1, by1, bx2, by2, label);
  if (s.style.flags & kDropshadow) {
    s.x = at.x + 1, s.y = at.y + 1;
    draw_text(s, label, s.style.background);
  }
  label_text(s, at, label, marked_hotkey(s.style, label, hotkey));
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

// RIP_RESET_WINDOWS: a clear screen; the colour, write mode, line and font
// styles, the button style and the drawing position kept (rv_reset,
// ripper.c:8380).
void reset_windows(State& s, const Args&) {
  if (!s.blank) std::fill(s.image.pixels.begin(), s.image.pixels.end(), uint8_t{0});
  s.blank = true;
}

void set_colour(State& s, const Args& a) { s.colour = a.n[0] & 0x0F; }

// RIP_WRITE_MODE: 01 is XOR, anything else copies.
void write_mode(State& s, const Args& a) { s.xor_mode = a.n[0] == 1; }

// RIP_LINE_STYLE: four set patterns or the user's own, thickness 1 or 3.
void line_style(State& s, const Args& a) {
  // rip_line_patterns, ripper.c:369
  static constexpr uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
  s.pattern = a.n[0] < 4 ? kPatterns[a.n[0]] : static_cast<uint16_t>(a.n[1]);
  s.thickness = a.n[2] >= 3 ? 3 : 1;
}

void draw_line(State& s, const Args& a) {
  s.blank = false;
  line(s, a.n[0], a.n[1], a.n[2], a.n[3], s.colour, s.pattern, s.thickness, plot);
}

void move_to(State& s, const Args& a) { s.x = a.n[0], s.y = a.n[1]; }

// RIP_FONT_STYLE: font, direction (not drawn), size; the reserved field
// after them is not read.
void font_style(State& s, const Args& a) { s.font = a.n[0], s.size = std::clamp(a.n[2], 1, 10); }

void text_xy(State& s, const Args& a) {
  s.x = a.n[0], s.y = a.n[1];
  draw_text(s, unescaped(a.text), s.colour);
}

void text_here(State& s, const Args& a) { draw_text(s, unescaped(a.text), s.colour); }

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
  if (st.flags & kClipboard)
    s.kind = ButtonKind::clipboard;
  else if (st.flags & kIcon)
    s.kind = ButtonKind::icon;
  else if (st.flags & kPlain)
    s.kind = ButtonKind::plain;
}

// RIP_BUTTON: x0, y0, x1, y1, hotkey, then a flags and a reserved digit
// before the texts (add_button, ripper.c:11205; draw_button, 10715). The
// box's right and bottom edges lie just outside the button.
void button(State& s, const Args& a) {
  const ButtonStyle& b = s.style;
  int x1 = a.n[0], y1 = a.n[1], x2 = a.n[2], y2 = a.n[3];
  const int hotkey = a.n[4];
  if (s.kind == ButtonKind::plain && b.width > 0 && b.height > 0)
    x2 = x1 + b.width, y2 = y1 + b.height;
  if (s.kind == ButtonKind::icon) x2 = x1, y2 = y1;  // no icons here: none drawn
  // A box of no width or height is widened to two pixels for the surface
  // and the chisel.
  int fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
  if (fx2 == fx1) --fx1, ++fx2;
  if (fy2 == fy1) --fy1, ++fy2;
  const bool bevel = b.flags & kBevel;
  const int bevel_size = bevel && b.bevel == 0 ? 1 : b.bevel;
  const int bevel_start = bevel && b.bevel == 0 ? 0 : 1;
  s.blank = false;
  if (s.kind == ButtonKind::plain && std::max(0, fx1) < std::min(kRipScreenWidth, fx2))
    for (int y = std::max(0, fy1); y < std::min(kRipScreenHeight, fy2); ++y)
      std::fill(pixel_at(s, std::max(0, fx1), y),
                pixel_at(s, std::min(kRipScreenWidth, fx2) - 1, y) + 1,
                static_cast<uint8_t>(b.surface & 0x0F));
  if (b.flags & kChisel) {
    const int h = fy2 - fy1;
    static constexpr int kInsets[][3] = {{12, 1, 1},   {25, 3, 2},   {40, 4, 3},
                                         {75, 6, 5},   {150, 7, 5},  {200, 8, 6},
                                         {250, 10, 7}, {300, 11, 8}, {1 << 30, 13, 9}};
    int ix = 13, iy = 9;
    for (const auto& inset : kInsets)
      if (h < inset[0]) {
        ix = inset[1], iy = inset[2];
        break;
      }
    const int l = fx1 + ix, t = fy1 + iy, r = fx2 - ix - 1, bt = fy2 - iy - 1;
    // The highlight's rectangle one pixel in, then the shadow's top and
    // left edges over it, and a shadow just inside its bottom and right.
    solid(s, l + 1, t + 1, r, t + 1, b.bright);
    solid(s, r, t + 1, r, bt, b.bright);
    solid(s, r, bt, l + 1, bt, b.bright);
    solid(s, l + 1, bt, l + 1, t + 1, b.bright);
    solid(s, l, t, r, t, b.dark);
    solid(s, l, t, l, bt, b.dark);
    const int inner_y = fy2 - 2 - iy, inner_x = fx2 - ix - 2;
    if (inner_y > t + 1 && inner_y < bt) {
      solid(s, l + 2, inner_y, r - 1, inner_y, b.dark);
      solid(s, inner_x, inner_y, inner_x, t + 2, b.dark);
    } else if (inner_y <= fy1) {
      solid(s, inner_x, inner_y, l, inner_y, b.dark);
      solid(s, inner_x, inner_y, inner_x, t, b.dark);
    }
  }
  if (b.flags & kSunken) {
    const int sx = x2 - x1 < 2 ? 1 : 0, sy = y2 - y1 < 2 ? 1 : 0;
    solid(s, x1 + sx, y1, x2 - 1 - sx, y1, b.dark);
    solid(s, x1, y1 + sy, x1, y2 - 1 - sy, b.dark);
    solid(s, x2 - 1, y2 - 1 - sy, x2 - 1, y1 + sy, b.bright);
    solid(s, x2 - 1 - sx, y2 - 1, x1 + sx, y2 - 1, b.bright);
    if (x2 - x1 >= 3 && y2 - y1 >= 3) {
      put(s, x1, y1, b.corner);
      put(s, x2 - 1, y1, b.corner);
      put(s, x2 - 1, y2 - 1, b.corner);
      put(s, x1, y2 - 1, b.corner);
    }
  }
  if (bevel)
    for (int i = bevel_start; i <= bevel_size; ++i)
      ring(s, x1 - i, y1 - i, x2 - 1 + i, y2 - 1 + i, b.bright, b.dark, b.corner);
  if (b.flags & kRecess) {
    int rx = x1, ry = y1, rw = x2 - x1, rh = y2 - y1;
    if (bevel) rw += 2 * bevel_size, rh += 2 * bevel_size, rx -= bevel_size, ry -= bevel_size;
    rw += 4, rh += 4, rx -= 2, ry -= 2;
    const int r = rx + rw - 1, bt = ry + rh - 1;
    ring(s, rx, ry, r, bt, b.dark, b.bright, b.corner);
    solid(s, rx + 1, ry + 1, r - 1, ry + 1, 0);
    solid(s, rx + 1, ry + 1, rx + 1, bt - 1, 0);
    solid(s, r - 1, ry + 1, r - 1, bt - 1, 0);
    solid(s, rx + 1, bt - 1, r - 1, bt - 1, 0);
  }
  // The text blocks: icon<>label<>host command.
  const std::string_view blocks = a.text.size() > 2 ? a.text.substr(2) : std::string_view();
  const size_t first = blocks.find("<>");
  if (first == std::string_view::npos) return;
  const std::string_view rest = blocks.substr(first + 2);
  const std::string label = unescaped(rest.substr(0, rest.find("<>")));
  if (!label.empty()) button_label(s, x1, y1, x2, y2, label, hotkey);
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
  return text_width(str, font, std::clamp(size, 1, 10));
}

Image draw_rip(std::string_view script) {
  State s;
  for_each_command_line(script, [&](std::string_view line) {
    for_each_command(line, [&](std::string_view text) { command(s, text); });
  });
  return std::move(s.image);
}

}  // namespace glymora
