// Makes the picture faces' data at build time: reads a PC screen font (PSF
// 1 or 2, gzip'd, with a Unicode table) and a Hershey font (.jhf) from the
// system's font packages and writes them as C++ arrays.
//   fontgen VGA8x16.psf.gz FACE8x8.psf.gz TRIPLEX.jhf OUT.cc
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "charset/cp437.h"

namespace {

// The index in by_code_point is a position in glyphs, where each entry holds one character's
// bitmap bytes from the top row down. Several code points may share one index, since a font's
// table can name a glyph more than once.
struct Psf {
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;
  std::map<char32_t, size_t> by_code_point;
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "fontgen: %s\n", what.c_str());
  std::exit(1);
}

// zlib hands back a file that is not compressed unchanged, so a plain .psf works here as well.
std::string gunzip(const char* path) {
  gzFile in = gzopen(path, "rb");
  if (!in) fail(std::string("cannot read ") + path);
  std::string bytes;
  char buffer[65536];
  for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<size_t>(n));
  gzclose(in);
  return bytes;
}

// Each byte goes through uint8_t first: where char is signed, a byte from 0x80 up would otherwise
// widen to a negative number and set the higher bits. The bytes 72 B5 4A 86 give 0x864AB572. The
// caller checks that four bytes exist at the offset.
uint32_t le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

Psf read_psf(const char* path) {
  const std::string b = gunzip(path);
  Psf psf;
  size_t count = 0, size = 0, table = 0;
  bool has_table = false, psf2 = false;
  if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0x36 && static_cast<uint8_t>(b[1]) == 0x04) {
    const auto mode = static_cast<uint8_t>(b[2]);
    size = static_cast<uint8_t>(b[3]);
    count = mode & 1 ? 512 : 256;
    has_table = mode & 6;
    // The table starts right behind the bitmaps: 256 glyphs of 16 bytes put it at 4 + 4096 = 4100.
    table = 4 + count * size;
    psf.height = static_cast<int>(size);
  } else if (b.size() >= 32 && le32(b, 0) == 0x864AB572) {
    psf2 = true;
    // The header states its own length, and the bitmaps are counted from there rather than from a
    // fixed 32.
    const uint32_t header = le32(b, 8), flags = le32(b, 12);
    count = le32(b, 16);
    size = le32(b, 20);
    psf.height = static_cast<int>(le32(b, 24));
    // A width of 8 makes one row exactly one byte, which rows() and the output arrays depend on.
    if (le32(b, 28) != 8) fail(std::string(path) + ": not 8 pixels wide");
    has_table = flags & 1;
    table = header + count * size;
    for (size_t g = 0; g < count; ++g)
      psf.glyphs.emplace_back(b.begin() + static_cast<long>(header + g * size),
                              b.begin() + static_cast<long>(header + (g + 1) * size));
  } else {
    fail(std::string(path) + ": not a PSF font");
  }
  if (!psf2)
    for (size_t g = 0; g < count; ++g)
      psf.glyphs.emplace_back(b.begin() + static_cast<long>(4 + g * size),
                              b.begin() + static_cast<long>(4 + (g + 1) * size));
  if (!has_table) fail(std::string(path) + ": no Unicode table");
  size_t at = table;
  // The table holds one list per glyph, in glyph order and without numbers, so the terminators
  // alone keep g and the lists in step.
  for (size_t g = 0; g < count && at < b.size(); ++g) {
    bool sequence = false;  // only single code points name a glyph
    if (!psf2) {
      for (; at + 1 < b.size(); at += 2) {
        const uint16_t u = static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                                                 static_cast<uint8_t>(b[at + 1]) << 8);
        // 0xFFFF closes the glyph's list. The offset is moved past it by hand because break skips
        // the loop's own step; without that, the next glyph would start on the terminator and get
        // an empty list.
        if (u == 0xFFFF) {
          at += 2;
          break;
        }
        if (u == 0xFFFE)
          sequence = true;
        else if (!sequence)
          psf.by_code_point.emplace(u, g);
      }
    } else {
      while (at < b.size() && static_cast<uint8_t>(b[at]) != 0xFF) {
        const auto lead = static_cast<uint8_t>(b[at]);
        if (lead == 0xFE) {
          sequence = true;
          ++at;
          continue;
        }
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For E2 96 88 the lead gives 2, and the loop shifts in 0x16 and then 0x08,
        // which makes U+2588.
        char32_t u =
            length == 1 ? char32_t{lead} : static_cast<char32_t>(lead & (0x3F >> (length - 1)));
        for (int k = 1; k < length && at + static_cast<size_t>(k) < b.size(); ++k)
          u = u << 6 | (static_cast<uint8_t>(b[at + static_cast<size_t>(k)]) & 0x3F);
        // emplace leaves an existing entry alone, so the first glyph to name a code point keeps
        // it.
        if (!sequence) psf.by_code_point.emplace(u, g);
        at += static_cast<size_t>(length);
      }
      ++at;
    }
  }
  return psf;
}

// The glyph drawn for a character; the font's own slot when it names none.
const std::vector<uint8_t>& glyph(const Psf& psf, char32_t code_point, size_t slot) {
  // The returned reference points into psf, which must outlive it. A slot beyond the font's last
  // glyph makes at() throw.
  auto found = psf.by_code_point.find(code_point);
  return psf.glyphs.at(found != psf.by_code_point.end() ? found->second : slot);
}

// The cast to int makes the stream print a number; a uint8_t would come out as a raw character.
void rows(std::ostream& out, const std::vector<uint8_t>& glyph, int height) {
  out << "{";
  for (int r = 0; r < height; ++r)
    out << (r ? "," : "") << static_cast<int>(glyph.at(static_cast<size_t>(r)));
  out << "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) fail("usage: fontgen VGA8x16.psf.gz FACE8x8.psf.gz TRIPLEX.jhf OUT.cc");
  const Psf vga = read_psf(argv[1]), small = read_psf(argv[2]);
  // The generated arrays have fixed second dimensions of 16 and 8, so other heights would not fit
  // them.
  if (vga.height != 16 || small.height != 8) fail("the faces must be 8x16 and 8x8");
  std::ostringstream out;
  out << "// Made by fontgen from " << argv[1] << ", " << argv[2] << " and " << argv[3] << ".\n"
      << "#include \"fonts/fonts.h\"\n\nnamespace glymora::fonts {\n\nconst uint8_t "
         "kVga8x16[256][16] = {\n";
  for (unsigned c = 0; c < 256; ++c) {
    // NUL shows as a blank cell; code page 437 otherwise.
    const char32_t u = c == 0 ? U' ' : glymora::cp437_code_point(static_cast<uint8_t>(c));
    rows(out, glyph(vga, u, c), 16);
    out << ",\n";
  }
  out << "};\n\nconst uint8_t kBitmap8x8[256][8] = {\n";
  for (unsigned c = 0; c < 256; ++c) {
    // Code page 437's upper half where the 8x8 font has the character, else
    // its base letter; below the space, blanks.
    const auto byte = static_cast<uint8_t>(c);
    const char32_t u = glymora::cp437_code_point(byte);
    // From 0x20 to 0x7E the character counts as present without a look at the table, since glyph()
    // can fall back to slot c. The upper half has to be named in the table.
    const bool has = c >= 0x20 && c != 0x7F && (c < 0x80 || small.by_code_point.count(u));
    const char base = c < 0x20 ? ' ' : glymora::ascii_letters(byte).front();
    rows(out, has ? glyph(small, u, c) : glyph(small, static_cast<char32_t>(base), 0x20), 8);
    out << ",\n";
  }
  out << "};\n\n";

  std::ifstream jhf(argv[3]);
  if (!jhf) fail(std::string("cannot read ") + argv[3]);
  std::ostringstream glyphs, points;
  std::string line;
  unsigned index = 0, total = 0;
  while (index < 95 && std::getline(jhf, line)) {
    // Five columns of glyph number, three of pair count and the two edge characters make 10, the
    // shortest line that can hold a glyph.
    if (line.size() < 10) continue;
    const int pairs = std::atoi(line.substr(5, 3).c_str());
    const std::string data = line.substr(8);
    if (static_cast<int>(data.size()) < 2 * pairs) fail("a short glyph in the Hershey font");
    const unsigned first = total;
    bool pen_up = true;
    // The pair count includes the edges in pair 0, so the points start at 1 and a count of 1 is a
    // glyph without strokes, such as a space.
    for (int k = 1; k < pairs; ++k) {
      const char x = data[static_cast<size_t>(2 * k)], y = data[static_cast<size_t>(2 * k + 1)];
      // A space followed by R is no point: it only marks the next point as the start of a stroke,
      // and total does not grow.
      if (x == ' ' && y == 'R') {
        pen_up = true;
        continue;
      }
      // Coordinates are letters counted from R, so M is -5 and W is 5.
      points << "{" << (x - 'R') << "," << (y - 'R') << "," << (pen_up ? "true" : "false") << "},";
      pen_up = false;
      ++total;
    }
    glyphs << "{" << (data[0] - 'R') << "," << (data[1] - 'R') << "," << first << ","
           << (total - first) << "},\n";
    ++index;
  }
  // The glyph table is declared with 95 entries, one for each character from 0x20 to 0x7E.
  if (index != 95) fail("the Hershey font has fewer than 95 glyphs");
  out << "const StrokePoint kTriplexPoints[] = {" << points.str() << "};\n\n";
  out << "const StrokeGlyph kTriplexGlyphs[95] = {\n"
      << glyphs.str() << "};\n\n}  // namespace glymora::fonts\n";
  std::ofstream file(argv[4]);
  file << out.str();
  return file ? 0 : 1;
}
