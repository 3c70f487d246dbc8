// libFuzzer target: arbitrary bytes as a RIPscrip script, drawn by the
// rasterizer. Seeded with every golden and example RIP file, so that the
// fuzzer starts from the commands glymora writes and mutates their
// numbers (MegaNums at their limits) and texts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "riprender/riprender.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  // Whatever the bytes, an image of the EGA screen's size, every pixel in
  // the palette; the sanitizers catch a draw outside it.
  const glymora::Image image = glymora::draw_rip(script);
  if (image.width != 640 || image.height != 350 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    std::fprintf(stderr, "invariant broken: the image is the EGA screen\n");
    std::abort();
  }
  for (const auto pixel : image.pixels)
    if (pixel > 15) {
      std::fprintf(stderr, "invariant broken: a pixel outside the palette\n");
      std::abort();
    }
  return 0;
}
