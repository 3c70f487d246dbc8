/*
 * Works on paths purely as text. name_start finds where the last component begins, and
 * device_name, strip_ext and output_base cut from there; folder_name instead walks whole
 * components into one list, the current directory first when the folder is relative. Inputs are
 * views that are only read, and the names returned are strings of their own.
 */
#include "names/names.h"

#include <algorithm>
#include <vector>

#include "ascii/ascii.h"

namespace glymora {

size_t name_start(std::string_view path) {
  const size_t end = path.find_last_of(kFolderSeparators);
  return end == std::string_view::npos ? 0 : end + 1;
}

bool device_name(std::string_view path) {
  std::string_view base = path.substr(name_start(path));
  // Cuts at the first dot, not the last, so "lpt9.x.dat" is tested as "lpt9"; without a dot, npos
  // keeps the whole name.
  base = base.substr(0, base.find('.'));
  // Windows drops the spaces that end a name.
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string upper = ascii_upper(base);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 &&
         (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) && upper[3] >= '1' &&
         upper[3] <= '9';
}

namespace {

// Whether a path starts at a root of its own: a separator, or on Windows a
// drive's letter and colon.
bool absolute_path(std::string_view path) {
#ifdef _WIN32
  if (path.size() > 1 && path[1] == ':') return true;
#endif
  return !path.empty() && kFolderSeparators.find(path.front()) != std::string_view::npos;
}

// The components of a path onto `parts`, "." passed over and ".." taking
// the one before it away.
void walk(std::string_view path, std::vector<std::string_view>& parts) {
  while (!path.empty()) {
    const size_t end = std::min(path.find_first_of(kFolderSeparators), path.size());
    const std::string_view part = path.substr(0, end);
    // Where no separator is left, the min keeps the skip within the path, which then becomes empty
    // and ends the loop.
    path.remove_prefix(std::min(end + 1, path.size()));
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
}

}  // namespace

std::string folder_name(std::string_view folder, std::string_view current) {
  std::vector<std::string_view> parts;
  if (!absolute_path(folder)) walk(current, parts);
  walk(folder, parts);
  return parts.empty() ? std::string() : std::string(parts.back());
}

std::string strip_ext(std::string_view path) {
  const size_t component = name_start(path);
  const size_t dot = path.rfind('.');
  // A dot at or before the component's start belongs to a folder or opens the name, so
  // "dir.v2/MAIN" and ".menu" come back whole.
  if (component >= path.size() || dot == std::string_view::npos || dot <= component)
    return std::string(path);
  return std::string(path.substr(0, dot));
}

std::vector<std::string> names_beside(const std::string& path, bool upper) {
  const std::string first = path + (upper ? ".NEW" : ".new");
  std::vector<std::string> names{first};
  for (int k = 1; k <= kLastBeside; ++k) names.push_back(first + "." + std::to_string(k));
  return names;
}

std::string output_base(std::string_view datafile, const std::string& output_dir) {
  if (output_dir.empty()) return strip_ext(datafile);
  return output_dir + "/" + strip_ext(datafile.substr(name_start(datafile)));
}

}  // namespace glymora
