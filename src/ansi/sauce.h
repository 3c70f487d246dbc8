// SAUCE 00: the record ANSI editors and viewers read after a display file,
// behind a Ctrl-Z so that terminals stop before it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "screen/screen.h"

namespace glymora {

struct SauceFields {
  std::string title;   // at most 35 characters are kept
  std::string author;  // 20, code page 437
  std::string group;   // 20, code page 437
  std::string date;    // CCYYMMDD
};

// An author's or group's name, given as UTF-8, in code page 437 for the
// record; empty when it cannot be, with `why` saying why (a control
// character, a character code page 437 lacks, bytes that are not UTF-8).
std::string sauce_text(std::string_view utf8, std::string& why);

// SOURCE_DATE_EPOCH read as the reproducible-builds convention asks:
// decimal digits only, seconds from 1970 to the end of 9999 (the record's
// date has four digits for the year); false when it is anything else.
bool epoch_seconds(std::string_view text, long long& seconds);

// The Ctrl-Z and the 128-byte record for an ANSi screen of `columns` × 25
// whose file holds `file_size` bytes before them: IBM VGA, no iCE colours,
// no comments.
std::string sauce_record(const SauceFields& fields, size_t file_size, int columns = kScreenColumns);

}  // namespace glymora
