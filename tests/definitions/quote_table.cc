// The definitions' string writers on strings from standard input, one a
// line as "KIND HEX" (KIND: text, name, key or comment; HEX: the string's
// bytes), written as one document of a format for check_quoting.py to read
// with the format's own parser:
//
//   quote_table json|toml|hjson|javascript cp437|utf8
//       every string in its place in a document the format reads: a
//       value, a key, or a comment above a value "ok"
//   quote_table lines|fields
//       each string as a field of a line-based file, a line each: "+" and
//       the field, or "-" and the refusal (fields: a .MNU line's, which
//       ends at a comma too)
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "definitions/quote.h"

namespace {

using glymora::Format;
using glymora::Quoting;
using glymora::TextEncoding;

std::string from_hex(std::string_view hex) {
  std::string out;
  for (size_t k = 0; k + 1 < hex.size(); k += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(k, 2)), nullptr, 16));
  return out;
}

// One case in its place: a JSON array's element, a TOML array of tables'
// table, an HJSON array's object, a JavaScript array's element.
std::string place(const Quoting& quote, std::string_view kind, const std::string& bytes) {
  const bool text = kind == "text";
  const std::string value = text ? quote.text(bytes) : quote.name(bytes);
  switch (quote.format) {
    case Format::json:
      return kind == "key" ? "  { " + quote.key(bytes) + ": 0 },\n" : "  " + value + ",\n";
    case Format::toml:
      if (kind == "key") return "[[case]]\n" + quote.key(bytes) + " = 0\n";
      if (kind == "comment") return "[[case]]\n# " + quote.comment(bytes) + "\nvalue = \"ok\"\n";
      return "[[case]]\nvalue = " + value + "\n";
    case Format::hjson:
      if (kind == "key") return "    {\n      " + quote.key(bytes) + ": 0\n    }\n";
      if (kind == "comment")
        return "    {\n      // " + quote.comment(bytes) + "\n      # " + quote.comment(bytes) +
               "\n      value: ok\n    }\n";
      return "    {\n      value: " + value + "\n    }\n";
    case Format::javascript:
      if (kind == "key") return "  { " + quote.key(bytes) + ": 0 },\n";
      if (kind == "comment") return "  // " + quote.comment(bytes) + "\n  \"ok\",\n";
      return "  " + value + ",\n";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: quote_table json|toml|hjson|javascript cp437|utf8, or lines|fields\n";
    return 2;
  }
  const std::string_view form = argv[1];
  std::string out, line;
  if (form == "lines" || form == "fields") {
    while (std::getline(std::cin, line)) {
      const size_t blank = line.find(' ');
      glymora::LineFields fields{form == "lines" ? glymora::kLineEnds : glymora::kCommaFieldEnds};
      const std::string written = fields.field(from_hex(line.substr(blank + 1)), "the field");
      out += fields.refused.empty() ? "+" + written : "-" + fields.refused;
      out += '\n';
    }
  } else {
    const Format format = form == "json"         ? Format::json
                          : form == "toml"       ? Format::toml
                          : form == "hjson"      ? Format::hjson
                          : form == "javascript" ? Format::javascript
                                                 : Format::json;
    const Quoting quote{format, argc > 2 && std::string_view(argv[2]) == "cp437"
                                    ? TextEncoding::cp437
                                    : TextEncoding::utf8};
    out = format == Format::json         ? "[\n"
          : format == Format::hjson      ? "{\n  cases: [\n"
          : format == Format::javascript ? "result = [\n"
                                         : "";
    while (std::getline(std::cin, line)) {
      const size_t blank = line.find(' ');
      out += place(quote, line.substr(0, blank), from_hex(line.substr(blank + 1)));
    }
    // JSON takes no comma after the last element: a last element of 0.
    out += format == Format::json         ? "  0\n]\n"
           : format == Format::hjson      ? "  ]\n}\n"
           : format == Format::javascript ? "];\n"
                                          : "";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
