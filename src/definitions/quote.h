// The string writers of the definitions' formats. Every string a
// definition carries reaches its file through its format's writer, which
// escapes what the format cannot hold as it is or, in a line-based file,
// refuses it: no label, path or file name can break a file or add to it.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

// The encoding a board reads its definition's texts in.
enum class TextEncoding { cp437, utf8 };

// The formats whose strings stand in double quotes.
enum class Format { json, toml, hjson, javascript };

// The string writer of one file: its format and its encoding. A text of the
// menu (a label, the title, raw text of NAME.KEYS) is code page 437 bytes,
// ASCII included: a UTF-8 file gets it converted, once; a code page 437
// file its bytes. A name (the datafile's, the art's path, a folder) is the
// file system's bytes, which the board opens as they are: a file of either
// encoding gets them unchanged. Backslash, the quote and every control
// character are escaped (\n, \r, \t, \b, \f or \u00XX, which all four
// formats read), and in JavaScript U+2028 and U+2029 too, which older
// engines take for line ends.
struct Quoting {
  Format format = Format::json;
  TextEncoding encoding = TextEncoding::utf8;

  // A text of the menu as a quoted string.
  std::string text(std::string_view cp437) const;
  // A name as a quoted string. A UTF-8 file holds only a UTF-8 name
  // (holds_name): a byte that begins no character is written as U+FFFD.
  std::string name(std::string_view bytes) const;
  // A name as an object's key: a bare word where the format reads one
  // (HJSON and TOML: letters, digits, _ and -, and . in HJSON), else
  // quoted.
  std::string key(std::string_view bytes) const;
  // A name inside a comment line: as it is where nothing in it would end
  // or break the comment, else as its quoted string.
  std::string comment(std::string_view bytes) const;
};

// Whether a name reaches a file of the encoding unchanged: any bytes reach
// a code page 437 file, valid UTF-8 a UTF-8 one.
bool holds_name(TextEncoding encoding, std::string_view name);

// What ends a field of a line-based file: a line end, and where a line
// holds several fields, their separator.
inline constexpr std::string_view kLineEnds = "\r\n";
inline constexpr std::string_view kCommaFieldEnds = "\r\n,";

// The fields of a line-based file (Mystic's lines, a .MNU line's fields),
// written as they are: both files are code page 437 bytes, and a name's
// bytes are the file system's. A field that holds a byte that would end
// it is refused: nothing of it is written, and the first refusal is kept,
// naming the field.
struct LineFields {
  std::string_view ends = kLineEnds;
  std::string refused{};  // "the title holds a line feed"; empty while none was refused

  std::string field(std::string_view bytes, std::string_view what);
};

}  // namespace glymora
