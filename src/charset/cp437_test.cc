#include "charset/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace glymora {
namespace {

// The C library's own code page 437 as UTF-8: a table kept apart from ours.
std::string iconv_cp437(std::string bytes) {
  const iconv_t convert = iconv_open("UTF-8", "CP437");
  if (convert == reinterpret_cast<iconv_t>(-1)) return "no CP437 in iconv";
  std::string out(bytes.size() * 4, '\0');
  char* in = bytes.data();
  char* to = out.data();
  size_t in_left = bytes.size(), out_left = out.size();
  const size_t done = iconv(convert, &in, &in_left, &to, &out_left);
  iconv_close(convert);
  if (done == static_cast<size_t>(-1) || in_left != 0) return "iconv failed";
  out.resize(out.size() - out_left);
  return out;
}

TEST(Cp437, UpperHalfAsTheCLibraryHasIt) {
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(cp437_to_utf8(one), iconv_cp437(one)) << std::hex << byte;
    // One character to a byte: the table has no character twice.
    EXPECT_EQ(cp437_byte(cp437_code_point(static_cast<uint8_t>(byte))), byte) << std::hex << byte;
  }
}

TEST(Cp437, AsciiAndEscapesStayAsTheyAre) {
  std::string ascii;
  for (int byte = 0; byte < 0x80; ++byte) ascii += static_cast<char>(byte);
  EXPECT_EQ(cp437_to_utf8(ascii), ascii);
  EXPECT_EQ(cp437_to_utf8("\x1b[1;37m\xC9\xCD\xBB"), "\x1b[1;37m╔═╗");
}

}  // namespace
}  // namespace glymora
