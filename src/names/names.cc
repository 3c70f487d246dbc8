#include "names/names.h"

namespace glymora {

size_t name_start(std::string_view path) {
  const size_t end = path.find_last_of(kFolderSeparators);
  return end == std::string_view::npos ? 0 : end + 1;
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
