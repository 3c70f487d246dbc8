#include "import/value.h"

#include <gtest/gtest.h>

#include <string>

#include "charset/cp437.h"
#include "definitions/quote.h"

namespace glymora {
namespace {

// A tree as one line: {key:value,...}, [...], strings in quotes as they
// are, numbers as written, and each value's line after @ where asked.
std::string dump(const Value& v, bool lines = false) {
  std::string out;
  switch (v.kind) {
    case Value::Kind::null:
      out = "null";
      break;
    case Value::Kind::boolean:
      out = v.flag ? "true" : "false";
      break;
    case Value::Kind::number:
      out = v.text;
      break;
    case Value::Kind::string:
      out = "\"" + v.text + "\"";
      break;
    case Value::Kind::array:
      out = "[";
      for (const Value& e : v.elements) out += (out.size() > 1 ? "," : "") + dump(e, lines);
      out += "]";
      break;
    case Value::Kind::object:
      out = "{";
      for (const auto& [key, e] : v.members)
        out += (out.size() > 1 ? "," : "") + key + ":" + dump(e, lines);
      out += "}";
      break;
  }
  return lines ? out + "@" + std::to_string(v.line) : out;
}

struct Case {
  std::string input;
  std::string tree;   // the dump, or empty where it fails
  std::string error;  // the whole error, where it fails
};

void check(Parsed (*parse)(std::string_view), const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.input);
    EXPECT_EQ(parsed.error, c.error) << c.input;
    if (c.error.empty()) EXPECT_EQ(dump(parsed.root), c.tree) << c.input;
  }
}

TEST(Value, JsonAsRfc8259HasIt) {
  check(parse_json,
        {
            {" {\"a\": [0, -1.5e+3, true, false, null], \"b\": {}} ",
             "{a:[0,-1.5e+3,true,false,null],b:{}}"},
            {R"("\"\\\/\b\f\n\r\t")", "\"\"\\/\b\f\n\r\t\""},
            // A pair of surrogates is one character; one alone is U+FFFD.
            {R"("\u00e9\uD83D\ude00\ud800x\udc00")",
             "\"\xc3\xa9\xf0\x9f\x98\x80\xef\xbf\xbdx"
             "\xef\xbf\xbd\""},
            {"{\"a\":1,\"b\":2,\"a\":3}", "{a:3,b:2}"},
            {"{\"a\":1,}", "", "line 1: a member's name in quotes expected, not '}'"},
            {"[1,\n2,]", "", "line 2: a value expected, not ']'"},
            {"[1 2]", "", "line 1: ',' or ']' expected, not '2'"},
            {"[01]", "", "line 1: ',' or ']' expected, not '1'"},
            {"[1.]", "", "line 1: a number without digits after its point"},
            {"[-]", "", "line 1: a number without digits"},
            {"{\"a\" 1}", "", "line 1: ':' expected after a member's name, not '1'"},
            {"\"a\nb\"", "", "line 1: a control character inside a string, which JSON escapes"},
            {"\"\\x\"", "", "line 1: an unknown escape after a backslash: 'x'"},
            {"\"\\u12g4\"", "", "line 1: a hex digit expected in an escape, not 'g'"},
            {"\"abc", "", "line 1: a string that does not end"},
            {"tru", "", "line 1: a value expected, not 't'"},
            {"", "", "line 1: a value expected, not the end of the file"},
            {"1 2", "", "line 1: more after the file's value: '2'"},
            {"// no\n1", "", "line 1: a value expected, not '/'"},
            {"\n\n\"\xff\"", "", "line 3: the byte 0xFF is not UTF-8"},
            {std::string(64, '[') + std::string(64, ']'),
             std::string(64, '[') + std::string(64, ']')},
            {std::string(65, '['), "", "line 1: nested deeper than 64 levels"},
        });
}

TEST(Value, HjsonAsThePackageReadsIt) {
  check(
      parse_hjson,
      {
          // The root's braces optional, comments of three kinds, commas
          // optional, quoteless strings to the line's end.
          {"# c\na: 1 // c\nb: x, y } # not a comment\n/* c */ c: [ 1, 2 # c\n 3 ]\n",
           "{a:1,b:\"x, y } # not a comment\",c:[1,2,3]}"},
          // Before a comma, a bracket or a comment a literal or number ends;
          // anything else is a string to the line's end, brackets and all.
          {"{a: true, b: 1.}\n", "{a:true,b:1.}"},
          {"{a: 1, b: x}", "", "line 1: an object without its closing '}'"},
          {"[\n true x\n 01\n 1e\n 1e999\n 1e-999\n -0\n]",
           "[\"true x\",\"01\",\"1e\",\"1e999\","
           "1e-999,-0]"},
          {"{\"a b\": 'it\\'s', 'c': \"\\u00e9\\'\"}", "{a b:\"it's\",c:\"\xc3\xa9'\"}"},
          // A ''' string loses its first quote's indent, its CRs and its last
          // line end.
          {"a:\n  '''\n  one\r\n    two\n  '''", "{a:\"one\n  two\"}"},
          {"a: '''x'''", "{a:\"x\"}"},
          {"a: ''\nb: '''a''b'''", "{a:\"\",b:\"a''b\"}"},
          {"a:", "{a:\"\"}"},
          {"", "{}"},
          {"[]", "[]"},
          {"a: 1\na: 2", "{a:2}"},
          // A file that is no object may be one value, a line without
          // quotes among them; else the object's error stands.
          {"\"just a string\"", "\"just a string\""},
          {"a b: 1", "\"a b: 1\""},
          {"a b: 1\nc: 2", "", "line 1: a blank inside a key, which quotes would hold"},
          {"a: 1\n}", "", "line 2: '}' where a key was expected"},
          {"{a: 1", "", "line 1: an object without its closing '}'"},
          {"[1,\n2", "", "line 1: an array without its closing ']'"},
          {"{a: \"x\ny\"}", "", "line 1: a line end inside a quoted string"},
          {"a: '''x\nb", "", "line 1: a ''' string that does not end"},
          {"{a: \"\\q\"}", "", "line 1: an unknown escape after a backslash: 'q'"},
          {"{a: 1} x", "", "line 1: more after the file's value: 'x'"},
          {"{a: {\n", "", "line 1: an object without its closing '}'"},
          {"{a: ]}", "", "line 1: ']' where a value was expected"},
          // Not UTF-8: read as U+FFFD, as the board reads its files.
          {"a: \xff", "{a:\"\xef\xbf\xbd\"}"},
          {std::string(65, '[') + std::string(65, ']'), "", "line 1: nested deeper than 64 levels"},
      });
}

TEST(Value, TomlAsTheBoardsUseIt) {
  check(parse_toml,
        {
            {"# c\ntitle = \"T\" # c\n[menu]\ngfile = 'C:\\art'\n[[item]]\nkey = \"A\"\n"
             "[[item.actions]]\ntype = 1\n[[item]]\nkey = \"B\"\n",
             "{title:\"T\",menu:{gfile:\"C:\\art\"},item:[{key:\"A\",actions:[{type:1}]},"
             "{key:\"B\"}]}"},
            {"a.b . \"c d\" = 1_000\na.e = [ 0x1F, -0, +1.5e-3, inf, true,\n# c\n false, ]\n",
             "{a:{b:{c d:1_000},e:[0x1F,-0,+1.5e-3,inf,true,false]}}"},
            {"t = { x = 1, y.z = 'w' }\nposition = [3, 4]", "{t:{x:1,y:{z:\"w\"}},position:[3,4]}"},
            {"s = \"\\u00e9\\U0001F600\\t\\\"\\\\\"", "{s:\"\xc3\xa9\xf0\x9f\x98\x80\t\"\\\"}"},
            // The multi-line forms: the first line end goes, a backslash ends
            // a line with what follows it, and quotes may stand before the end.
            {"s = \"\"\"\none \\\n   two\n\"\"\"\"\"", "{s:\"one two\n\"\"\"}"},
            {"s = '''\n\\n'''''", "{s:\"\\n''\"}"},
            {"[a]\nx = 1\n[b]\n[a.c]\ny = 2", "{a:{x:1,c:{y:2}},b:{}}"},
            // A table is given once: by its header, or by the dotted keys of
            // one table's lines, to which later headers may add tables only.
            {"[f]\napple.color = 1\napple.taste = 2\n[f.apple.texture]\nsmooth = true",
             "{f:{apple:{color:1,taste:2,texture:{smooth:true}}}}"},
            {"[f]\napple.color = 1\n[f.apple]", "", "line 3: the table [f.apple] is given twice"},
            {"[a.b]\n[a]\nb.c = 1", "", "line 3: 'b' is a table given already"},
            {"[[a.b]]\n[a]\nb.c = 1", "", "line 3: 'b' is a table given already"},
            {"a = {x = 1}\na.y = 2", "", "line 2: 'a' is written whole, and nothing adds to it"},
            {"a = {x = 1}\n[a]", "", "line 2: 'a' is a value already, not a table"},
            {"a = 1\na = 2", "", "line 2: the key 'a' is given twice"},
            {"[a]\n[a]", "", "line 2: the table [a] is given twice"},
            {"a = 1\n[a]", "", "line 2: 'a' is a value already, not a table"},
            {"a = [1]\n[[a]]", "", "line 2: 'a' is a value already, not an array of tables"},
            {"a = 1 b = 2", "", "line 1: more after the line's value: 'b'"},
            {"a = ", "", "line 1: a value expected, not the end of the file"},
            {"a = 01", "", "line 1: a value expected, not '0'"},
            {"a = 1__0", "", "line 1: a value expected, not '1'"},
            {"d = 1979-05-27T07:32:00Z", "", "line 1: a date or a time, which no menu holds"},
            {"a = \"x\ny\"", "", "line 1: a line end inside a one-line string"},
            {"a = \"x", "", "line 1: a string that does not end"},
            {"a = '''x\n\n", "", "line 1: a string that does not end"},
            {"a = \"\\ud800\"", "", "line 1: an escape that is no Unicode character"},
            {"a = \"\x01\"", "", "line 1: a control character inside a string, which TOML escapes"},
            {"a = [1,\n2", "", "line 1: an array without its closing ']'"},
            {"= 1", "", "line 1: a key expected, not '='"},
            {"a 1", "", "line 1: '=' expected after a key, not '1'"},
            {"[a", "", "line 1: ']' expected after the table's name, not the end of the file"},
            {"a = \"\xc3\"", "", "line 1: the byte 0xC3 is not UTF-8"},
            {"a = " + std::string(64, '[') + std::string(64, ']'), "",
             "line 1: nested deeper than 64 levels"},
        });
}

// Each value's line is where it starts; a table's is its header's.
TEST(Value, LinesWhereValuesStart) {
  EXPECT_EQ(dump(parse_json("{\n\"a\":\n[1,\n\"x\"]}").root, true), "{a:[1@3,\"x\"@4]@3}@1");
  EXPECT_EQ(dump(parse_hjson("\n\na: {\nb: '''\nx\n'''\nc: 1\n}").root, true),
            "{a:{b:\"x\"@4,c:1@7}@3}@3");
  EXPECT_EQ(dump(parse_toml("x = 1\n\n[[t]]\ny = \"\"\"\n\n\"\"\"\n[[t]]\n").root, true),
            "{x:1@1,t:[{y:\"\n\"@4}@3,{}@7]@3}@1");
}

// What the definitions' string writers write parses back to what they were
// given: every byte as a menu's text, and names as they are, in each
// format glymora reads back. A name that is not UTF-8 reads as U+FFFD.
TEST(Value, TheStringWritersReadBack) {
  std::vector<std::string> texts;
  for (int b = 0; b < 256; ++b) texts.emplace_back(1, static_cast<char>(b));
  texts.emplace_back("Caf\x82 \x9a\xe1 \"'''\" \\ # // }");
  const std::vector<std::string> names = {
      "Main Menu",    "it's \"x\"",       "a\r\nb",    "\x1b[0m\x7f",
      "\xe6\x97\xa5", "\xf0\x9f\x98\x80", "]]\n[[x]]", "*/ #",
      "'''",          "a.b-c_d",          ""};
  struct Form {
    Format format;
    Parsed (*parse)(std::string_view);
    std::string (*place)(const std::string& key, const std::string& value);
  };
  const Form forms[] = {
      {Format::json, parse_json,
       [](const std::string& k, const std::string& v) { return "{" + k + ": " + v + "}"; }},
      {Format::hjson, parse_hjson,
       [](const std::string& k, const std::string& v) { return "{\n  " + k + ": " + v + "\n}"; }},
      {Format::toml, parse_toml,
       [](const std::string& k, const std::string& v) { return k + " = " + v + "\n"; }},
  };
  for (const Form& form : forms) {
    const Quoting quote{form.format, TextEncoding::utf8};
    // The one member's name and text.
    auto read = [&](const std::string& document) -> std::pair<std::string, std::string> {
      const Parsed parsed = form.parse(document);
      EXPECT_EQ(parsed.error, "") << document;
      if (parsed.root.members.size() != 1) return {};
      return {parsed.root.members[0].name, parsed.root.members[0].value.text};
    };
    for (const std::string& text : texts) {
      const std::string document = form.place(quote.key("v"), quote.text(text));
      EXPECT_EQ(read(document).second, cp437_to_utf8(text)) << document;
    }
    for (const std::string& name : names) {
      EXPECT_EQ(read(form.place(quote.key("v"), quote.name(name))).second, name);
      if (!name.empty()) EXPECT_EQ(read(form.place(quote.key(name), "1")).first, name);
      if (form.format != Format::json)
        EXPECT_EQ(read("# " + quote.comment(name) + "\n" + form.place(quote.key("v"), "1")).first,
                  "v");
    }
    EXPECT_EQ(form.parse(form.place(quote.key("v"), quote.name("a\xff"))).root.string_of("v"),
              "a\xef\xbf\xbd");
  }
}

}  // namespace
}  // namespace glymora
