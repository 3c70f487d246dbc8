/*
 * Pins down the exact characters of numbers, escapes, command framing and the button style,
 * including what numbers too big or negative for their field give. Tables pair an input with its
 * expected result. Numbers and escaped text are also written and read back, so a change to one
 * side alone fails the round trip.
 */
#include "ripscrip/ripscrip.h"

#include <gtest/gtest.h>

#include <vector>

namespace glymora {
namespace {

TEST(RipScrip, MegaNums) {
  // The last three do not fit two digits: 1300 is 36 * 36 + 4, and digit 36 prints as '[' (36 + 55
  // = 91); -1 leaves 0 on top and -1 below, which prints as '6' (54).
  const std::pair<int16_t, const char*> cases[] = {{0, "00"},  {9, "09"},    {10, "0A"},
                                                   {35, "0Z"}, {36, "10"},   {1295, "ZZ"},
                                                   {-1, "06"}, {1300, "[4"}, {-37, "66"}};
  for (auto [v, digits] : cases) EXPECT_EQ(meganum2(v), digits) << v;
}

TEST(RipScrip, WideMegaNums) {
  // 32768 is 25 * 1296 + 10 * 36 + 8, hence 0PA8. 1679616 is one more than four digits hold, so
  // the top digit is left with 36.
  const struct {
    int value;
    size_t width;
    const char* digits;
  } cases[] = {{768, 4, "00LC"},     {32768, 4, "0PA8"}, {190, 6, "00005A"}, {1679615, 4, "ZZZZ"},
               {1679616, 4, "[000"}, {7, 1, "7"},        {0, 0, ""}};
  for (const auto& c : cases) {
    std::string out = "x";
    append_meganum(out, c.value, c.width);
    EXPECT_EQ(out, std::string("x") + c.digits) << c.value;
  }
}

TEST(RipScrip, MegaNumValues) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"00", 0},
      {"0Z", 35},
      {"ZZ", 1295},
      {"00LC", 768},
      {"", 0},
      {"0a", std::nullopt},  // lower case is no digit
      {"0[", std::nullopt},
      {"-1", std::nullopt},
      {"ZIK0ZJ", 2147483647},  // the largest int
      {"ZIK0ZK", std::nullopt},
      {"ZZZZZZ", std::nullopt},
      {"000000000001", 1},
  };
  for (auto [digits, value] : cases) EXPECT_EQ(meganum_value(digits), value) << digits;
  // Every 16-bit value the writer can give in range reads back.
  for (int v = 0; v <= 1295; ++v)
    ASSERT_EQ(meganum_value(meganum2(static_cast<int16_t>(v))), v) << v;
}

TEST(RipScrip, Escapes) {
  const std::pair<const char*, const char*> cases[] = {{"plain", "plain"},
                                                       {"a|b", "a\\|b"},
                                                       {"Go!", "Go\\!"},
                                                       {"\\", "\\\\"},
                                                       {"|!\\", "\\|\\!\\\\"}};
  for (auto [text, escaped] : cases) {
    std::string out;
    append_escaped(out, text);
    EXPECT_EQ(out, escaped) << text;
    EXPECT_EQ(unescaped(out), text) << text;
  }
  // A backslash before an ordinary character is dropped too, though append_escaped writes none
  // there.
  EXPECT_EQ(unescaped("a\\b"), "ab");
  EXPECT_EQ(unescaped("end\\"), "end\\");  // a last lone backslash stays
}

TEST(RipScrip, Commands) {
  // The joining space tells a command with empty parameters ("* ") from no command ("none").
  const auto split = [](std::string_view text) {
    const std::optional<Command> c = split_command(text);
    return c ? std::string(c->name) + " " + std::string(c->args) : std::string("none");
  };
  EXPECT_EQ(split("L00000A0A"), "L 00000A0A");
  EXPECT_EQ(split("1B0000"), "1B 0000");
  EXPECT_EQ(split("123U9"), "123U 9");
  EXPECT_EQ(split("*"), "* ");
  EXPECT_EQ(split("12"), "none");
  EXPECT_EQ(split(""), "none");

  std::vector<std::string> lines, commands;
  // Lines that do not begin with "!" are passed over, even when only a space precedes it. The L00
  // line ends in one backslash and is joined to the next; the T line ends in two, an escaped
  // backslash, so it stops there.
  for_each_command_line("text\r\n!|c0F|@0000a\\|b|1K\r\n!|L00\\\r\n000A0A|#\n !|x\n!|T\\\\\n|#",
                        [&](std::string_view line) {
                          // The view is into a buffer cleared after this callback, so the lists
                          // keep copies.
                          lines.emplace_back(line);
                          for_each_command(line,
                                           [&](std::string_view c) { commands.emplace_back(c); });
                        });
  EXPECT_EQ(lines, (std::vector<std::string>{"!|c0F|@0000a\\|b|1K", "!|L00000A0A|#", "!|T\\\\"}));
  EXPECT_EQ(commands,
            (std::vector<std::string>{"c0F", "@0000a\\|b", "1K", "L00000A0A", "#", "T\\\\"}));
}

// Every field in its place and width: no two fields alike.
TEST(RipScrip, ButtonStyle) {
  std::string out;
  append_button_style(out, {.width = 1,
                            .height = 2,
                            .orientation = 3,
                            .flags = kSunken,
                            .bevel = 4,
                            .foreground = 5,
                            .background = 6,
                            .bright = 7,
                            .dark = 8,
                            .surface = 9,
                            .group = 10,
                            .flags2 = kRightJustify,
                            .underline = 12,
                            .corner = 13,
                            .reserved = 14});
  // Two fields are not two digits wide: flags (32768 as 0PA8) and reserved (00000E).
  EXPECT_EQ(out, "|1B0102030PA80405060708090A0G0C0D00000E");
}

}  // namespace
}  // namespace glymora
