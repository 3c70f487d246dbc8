#include "definitions/quote.h"

#include <gtest/gtest.h>

namespace glymora {
namespace {

constexpr Quoting kJson{Format::json, TextEncoding::cp437};
constexpr Quoting kToml{Format::toml, TextEncoding::utf8};
constexpr Quoting kHjson{Format::hjson, TextEncoding::utf8};
constexpr Quoting kScript{Format::javascript, TextEncoding::utf8};

// The bytes each writer gives; tests/definitions/check_quoting.py reads
// every byte back with the formats' own parsers.
TEST(Quote, WritersEscapeWhatTheFormatCannotHold) {
  struct Case {
    std::string written, want;
  };
  const Case cases[] = {
      // Backslash, the quote and every control character, in any format.
      {kJson.text("a\"b\\c\n\r\t\b\f\x01\x1b\x7f"), R"("a\"b\\c\n\r\t\b\f\u0001\u001B\u007F")"},
      {kToml.text(std::string("\0!", 2)), R"("\u0000!")"},
      // A code page 437 text: its letters in a UTF-8 file, converted once;
      // its bytes in a code page 437 one.
      {kToml.text("Men\x9a"), "\"Men\xc3\x9c\""},
      {kJson.text("Men\x9a"), "\"Men\x9a\""},
      // A name is the file system's bytes: UTF-8 stays as it is, in either
      // encoding, and so do the bytes of a code page 437 file.
      {kToml.name("men\xc3\xbc"), "\"men\xc3\xbc\""},
      {kJson.name("men\xc3\xbc"), "\"men\xc3\xbc\""},
      {kToml.name("a\nb"), R"("a\nb")"},
      {kToml.name("\xff"), R"("\uFFFD")"},
      // JavaScript alone escapes the line and paragraph separators.
      {kScript.name("\xe2\x80\xa8\xe2\x80\xa9"), R"("\u2028\u2029")"},
      {kToml.name("\xe2\x80\xa8"), "\"\xe2\x80\xa8\""},
      // A key is bare where it is a plain word, which JSON never has.
      {kHjson.key("glymoraMain"), "glymoraMain"},
      {kHjson.key("main.hjson"), "main.hjson"},
      {kHjson.key("glymoraMain menu"), R"("glymoraMain menu")"},
      {kHjson.key("glymoraMen\xc3\xbc"), "\"glymoraMen\xc3\xbc\""},
      {kToml.key("main.hjson"), R"("main.hjson")"},
      {kJson.key("main"), R"("main")"},
      // A comment shows a name as it is, unless it would end the line.
      {kHjson.comment("main menu"), "main menu"},
      {kHjson.comment("main\nmenu"), R"("main\nmenu")"},
      {kScript.comment("a\xe2\x80\xa8"), R"("a\u2028")"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.want);
}

TEST(Quote, UTF8FileHoldsOnlyUTF8Names) {
  EXPECT_TRUE(holds_name(TextEncoding::utf8, "men\xc3\xbc"));
  EXPECT_FALSE(holds_name(TextEncoding::utf8, "men\x81"));
  EXPECT_FALSE(holds_name(TextEncoding::utf8, "\xc3"));
  EXPECT_TRUE(holds_name(TextEncoding::cp437, "men\x81"));
}

// A line field is written as it is, or refused where it holds what would
// end it; the first refusal is the one kept, naming its field.
TEST(Quote, LineFieldsRefuseWhatEndsThem) {
  LineFields fields{kCommaFieldEnds};
  EXPECT_EQ(fields.field("gen/MAIN", "the path"), "gen/MAIN");
  EXPECT_EQ(fields.refused, "");
  EXPECT_EQ(fields.field("gen,x/MAIN", "the display file's path"), "");
  EXPECT_EQ(fields.field("a\nb", "the title"), "");
  EXPECT_EQ(fields.refused, "the display file's path holds a comma");
  LineFields lines;
  EXPECT_EQ(lines.field("a,b\t\x01", "the title"), "a,b\t\x01");
  EXPECT_EQ(lines.field("a\rb", "the title"), "");
  EXPECT_EQ(lines.refused, "the title holds a carriage return");
}

}  // namespace
}  // namespace glymora
