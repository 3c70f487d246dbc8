/*
 * Decodes a PNG held in memory through libpng's simplified API and packs each pixel's three bytes
 * into one integer.
 */
#include "support/png.h"

#include <png.h>

namespace glymora::support {

DecodedPng decode_png(const std::string& bytes) {
  DecodedPng out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // Data that breaks off partway also returns width 0, since the size is set only once the pixels
  // are read.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  for (size_t k = 0; k + 2 < pixels.size(); k += 3)
    out.rgb.push_back(static_cast<uint32_t>(pixels[k]) << 16 |
                      static_cast<uint32_t>(pixels[k + 1]) << 8 | pixels[k + 2]);
  return out;
}

}  // namespace glymora::support
