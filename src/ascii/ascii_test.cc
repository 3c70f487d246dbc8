/*
 * Pins down the edges of case folding and line splitting: bytes beside the letter ranges, bytes
 * past 0x7F, and mixed or missing line ends.
 */
#include "ascii/ascii.h"

#include <gtest/gtest.h>

namespace glymora {
namespace {

TEST(Ascii, CaseTouchesOnlyAsciiLetters) {
  // The characters @ [ ` { sit just outside A-Z and a-z, so a range one too wide fails here.
  EXPECT_EQ(ascii_lower("Main.DAT @[`{"), "main.dat @[`{");
  EXPECT_EQ(ascii_upper("main.dat @[`{"), "MAIN.DAT @[`{");
  // Code page 437 and UTF-8 bytes are never letters here.
  EXPECT_EQ(ascii_upper("\x81\xc3\xbc"), "\x81\xc3\xbc");
  EXPECT_TRUE(ascii_equal_ignoring_case("Files", "fILES"));
  EXPECT_FALSE(ascii_equal_ignoring_case("Files", "Filesx"));
  EXPECT_FALSE(ascii_equal_ignoring_case("\xc3\x9c", "\xc3\xbc"));
}

TEST(Ascii, TextLines) {
  struct Case {
    std::string_view bytes;
    std::vector<std::string_view> lines;
  };
  // A CR inside a line stays; one is dropped only at a line's end.
  const Case cases[] = {
      {"", {}},           {"a", {"a"}},         {"a\n", {"a"}}, {"a\r\nb", {"a", "b"}},
      {"\n\n", {"", ""}}, {"a\rb\n", {"a\rb"}},
  };
  for (const Case& c : cases) EXPECT_EQ(text_lines(c.bytes), c.lines) << c.bytes;
}

}  // namespace
}  // namespace glymora
