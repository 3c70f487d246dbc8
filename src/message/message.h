// What every line the program writes on standard error looks like: its
// name first, and names and bytes shown so that a message stays one line.
#pragma once

#include <string>
#include <string_view>

namespace glymora {

// One line for the operator: "glymora: TEXT\n", the text's control
// characters escaped as escaped_name shows them.
std::string message(std::string_view text);
// The same line appended to `out`, for many messages at once.
void append_message(std::string& out, std::string_view text);
// A message's text without the program's name and the line end.
std::string_view message_text(std::string_view line);

// A file's name as one line shows it: control characters escaped (\n, \t,
// \xHH), and bytes that are not UTF-8 as \xHH, so that every message stays
// one line and a UTF-8 terminal shows each byte.
std::string escaped_name(std::string_view name);

// Why a file could not be used: "glymora: NAME: the errno's text\n".
std::string reason(std::string_view name, int error);

// A byte as two capital hex digits.
std::string hex_digits(unsigned char byte);

}  // namespace glymora
