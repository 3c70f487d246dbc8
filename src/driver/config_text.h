// The board's own configuration files read as far as the steps need: a
// key's value on its line (HJSON, TOML, INI), an HJSON list's words, a
// JSON member's strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"

namespace glymora {

// The whole file, or none when it cannot be read.
std::optional<std::string> text_of(FileSystem& files, const std::string& path);

// The text without blanks at either end (and a CR at its end).
std::string_view trimmed(std::string_view text);

// Where the first line at or after `from` that starts with the key `key`
// ("KEY: value" in HJSON, "KEY = value" in TOML) has its value, quoted or
// not; npos when there is none.
size_t value_at(std::string_view text, std::string_view key, size_t from = 0);

// That value, to the end of its line.
std::optional<std::string> value_of(std::string_view text, std::string_view key, size_t from = 0);

// The words of an HJSON list "KEY: [ ... ]", comments passed over.
std::vector<std::string> list_of(std::string_view text, std::string_view key);

// The string values of a JSON file's members named `key`, at any depth,
// their escapes read as a JSON reader reads them.
std::vector<std::string> json_strings(std::string_view text, std::string_view key);

}  // namespace glymora
