#include "charset/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace glymora {
namespace {

using namespace std::string_view_literals;

// Bytes and the character they begin with, or none (a length of 0): each
// length's lowest and highest character, then every way bytes fail to be
// one. Each row decides a datafile: where this says no, the reader takes
// the whole file as code page 437.
struct DecodeCase {
  std::string_view name;
  std::string_view bytes;
  char32_t code_point = 0;
  size_t length = 0;  // none
};
constexpr DecodeCase kDecodeCases[] = {
    {.name = "NUL", .bytes = "\x00"sv, .code_point = 0x0000, .length = 1},
    {.name = "highest of one byte", .bytes = "\x7F", .code_point = 0x007F, .length = 1},
    {.name = "lowest of two", .bytes = "\xC2\x80", .code_point = 0x0080, .length = 2},
    {.name = "highest of two", .bytes = "\xDF\xBF", .code_point = 0x07FF, .length = 2},
    {.name = "lowest of three", .bytes = "\xE0\xA0\x80", .code_point = 0x0800, .length = 3},
    {.name = "below the surrogates", .bytes = "\xED\x9F\xBF", .code_point = 0xD7FF, .length = 3},
    {.name = "above the surrogates", .bytes = "\xEE\x80\x80", .code_point = 0xE000, .length = 3},
    {.name = "highest of three", .bytes = "\xEF\xBF\xBF", .code_point = 0xFFFF, .length = 3},
    {.name = "lowest of four", .bytes = "\xF0\x90\x80\x80", .code_point = 0x10000, .length = 4},
    {.name = "a face", .bytes = "\xF0\x9F\x98\x80", .code_point = 0x1F600, .length = 4},
    {.name = "highest of four", .bytes = "\xF4\x8F\xBF\xBF", .code_point = 0x10FFFF, .length = 4},
    {.name = "only the first character",
     .bytes = "\xC3\xA9\xC3\xA9",
     .code_point = 0xE9,
     .length = 2},
    // Overlong: a character in more bytes than it needs.
    {.name = "overlong NUL in two", .bytes = "\xC0\x80"},
    {.name = "overlong 7F in two", .bytes = "\xC1\xBF"},
    {.name = "overlong NUL in three", .bytes = "\xE0\x80\x80"},
    {.name = "overlong 7FF in three", .bytes = "\xE0\x9F\xBF"},
    {.name = "overlong NUL in four", .bytes = "\xF0\x80\x80\x80"},
    {.name = "overlong FFFF in four", .bytes = "\xF0\x8F\xBF\xBF"},
    // UTF-16's surrogates are no characters of their own.
    {.name = "lowest surrogate", .bytes = "\xED\xA0\x80"},
    {.name = "highest surrogate", .bytes = "\xED\xBF\xBF"},
    // Cut short, by the end or by a byte that does not continue.
    {.name = "nothing", .bytes = ""},
    {.name = "two cut at one", .bytes = "\xC3"},
    {.name = "three cut at two", .bytes = "\xE0\xA0"},
    {.name = "four cut at three", .bytes = "\xF0\x9F\x98"},
    {.name = "two broken by ASCII", .bytes = "\xC3!"},
    {.name = "three broken by a lead", .bytes = "\xE2\x82\xC3\xA9"},
    {.name = "four broken by NUL", .bytes = "\xF0\x9F\x00\x80"sv},
    // A continuation byte with no lead.
    {.name = "lowest continuation", .bytes = "\x80"},
    {.name = "highest continuation", .bytes = "\xBF\xBF"},
    // Beyond U+10FFFF, and the leads of the old five- and six-byte forms.
    {.name = "just past Unicode", .bytes = "\xF4\x90\x80\x80"},
    {.name = "F5 lead", .bytes = "\xF5\x80\x80\x80"},
    {.name = "F7 lead", .bytes = "\xF7\xBF\xBF\xBF"},
    {.name = "five bytes", .bytes = "\xF8\x88\x80\x80\x80"},
    {.name = "six bytes", .bytes = "\xFC\x84\x80\x80\x80\x80"},
    {.name = "FE", .bytes = "\xFE"},
    {.name = "FF", .bytes = "\xFF"},
};

TEST(Utf8, DecodesEachLengthAndRefusesWhatIsNoCharacter) {
  for (const DecodeCase& c : kDecodeCases) {
    const Utf8Char got = next_utf8(c.bytes);
    EXPECT_EQ(got.length, c.length) << c.name;
    if (c.length == 0) continue;
    EXPECT_EQ(got.code_point, c.code_point) << c.name;
    // The reader waits for as many bytes as the lead says.
    EXPECT_EQ(utf8_length(static_cast<uint8_t>(c.bytes[0])), c.length) << c.name;
    // And the character is written back as those bytes.
    std::string written;
    append_utf8(written, c.code_point);
    EXPECT_EQ(written, c.bytes.substr(0, c.length)) << c.name;
  }
}

TEST(Utf8, LeadBytes) {
  // Each range of lead bytes and the length it announces.
  struct Range {
    uint8_t first, last;
    size_t length;
  };
  constexpr Range kRanges[] = {
      {0x00, 0x7F, 1}, {0x80, 0xC1, 0}, {0xC2, 0xDF, 2},
      {0xE0, 0xEF, 3}, {0xF0, 0xF4, 4}, {0xF5, 0xFF, 0},
  };
  for (const Range& range : kRanges)
    for (unsigned lead = range.first; lead <= range.last; ++lead)
      EXPECT_EQ(utf8_length(static_cast<uint8_t>(lead)), range.length) << std::hex << lead;
}

TEST(Utf8, EveryCharacterRoundTrips) {
  std::string bytes;
  for (char32_t point = 0; point <= 0x10FFFF; ++point) {
    if (point == 0xD800) point = 0xE000;
    bytes.clear();
    append_utf8(bytes, point);
    const Utf8Char got = next_utf8(bytes);
    ASSERT_EQ(got.length, bytes.size()) << std::hex << static_cast<uint32_t>(point);
    ASSERT_EQ(got.code_point, point) << std::hex << static_cast<uint32_t>(point);
  }
}

TEST(Utf8, WritesWhatIsNoCharacterAsTheReplacement) {
  for (const char32_t point : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000},
                               char32_t{0x7FFFFFFF}, char32_t{0xFFFFFFFF}}) {
    std::string written;
    append_utf8(written, point);
    EXPECT_EQ(written, "\xEF\xBF\xBD") << std::hex << static_cast<uint32_t>(point);
  }
}

}  // namespace
}  // namespace glymora
