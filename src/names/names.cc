#include "names/names.h"
#include "ascii/ascii.h"

namespace glymora {

size_t name_start(std::string_view path) {
  const size_t end = path.find_last_of(kFolderSeparators);
  return end == std::string_view::npos ? 0 : end + 1;
}

bool device_name(std::string_view path) {
  std::string_view base = path.substr(name_start(path));
  base = base.substr(0, base.find('.'));
  // Windows drops the spaces that end a name.
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string upper = ascii_upper(base);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 &&
         (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) && upper[3] >= '1' &&
         upper[3] <= '9';
}

std::string strip_ext(std::string_view path) {
  const size_t component = name_start(path);
  const size_t dot = path.rfind('.');
  if (component >= path.size() || dot == std::string_view::npos || dot <= component)
    return std::string(path);
  return std::string(path.substr(0, dot));
}

std::string output_base(std::string_view datafile, const std::string& output_dir) {
  if (output_dir.empty()) return strip_ext(datafile);
  return output_dir + "/" + strip_ext(datafile.substr(name_start(datafile)));
}

}  // namespace glymora
