// SAUCE 00: the record ANSI editors and viewers read after a display file,
// behind a Ctrl-Z so that terminals stop before it.
#pragma once

#include <cstddef>
#include <string>

namespace glymora {

struct SauceFields {
  std::string title;   // at most 35 characters are kept
  std::string author;  // 20
  std::string group;   // 20
  std::string date;    // CCYYMMDD
};

// The Ctrl-Z and the 128-byte record for an 80 × 25 ANSi screen whose file
// holds `file_size` bytes before them: IBM VGA, no iCE colours, no comments.
std::string sauce_record(const SauceFields& fields, size_t file_size);

}  // namespace glymora
