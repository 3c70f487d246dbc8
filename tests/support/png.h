// Reading a PNG file back for the tests: its size and each pixel's colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glymora::support {

struct DecodedPng {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row
  uint32_t at(int x, int y) const {
    return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// Empty (width 0) when the bytes are not a PNG file.
DecodedPng decode_png(const std::string& bytes);

}  // namespace glymora::support
