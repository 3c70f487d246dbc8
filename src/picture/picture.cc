#include "picture/picture.h"

#include <png.h>

#include "fonts/fonts.h"

namespace glymora {

const uint32_t kPcPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

uint8_t Image::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

Image ans_picture(const Grid& grid) {
  constexpr int kCellWidth = 8, kCellHeight = 16;
  Image image(kScreenColumns * kCellWidth, kScreenRows * kCellHeight);
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = grid.at(row, column);
      const uint8_t fg = cell.fg(), bg = cell.bg();
      for (int y = 0; y < kCellHeight; ++y) {
        const uint8_t bits = fonts::kVga8x16[cell.ch][y];
        uint8_t* line = &image.pixels[static_cast<size_t>((row - 1) * kCellHeight + y) *
                                          static_cast<size_t>(image.width) +
                                      static_cast<size_t>((column - 1) * kCellWidth)];
        for (int x = 0; x < kCellWidth; ++x) line[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  return image;
}

namespace {

void append_to(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

// libpng's failure: its reason kept for the caller, and back to setjmp.
[[noreturn]] void keep_error(png_structp png, png_const_charp text) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = text ? text : "libpng failed";
  png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

}  // namespace

PngBytes png_bytes(const Image& image) {
  PngBytes out;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &out.error, keep_error, ignore_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {{}, "libpng has no memory"};
  }
  if (setjmp(png_jmpbuf(png))) {  // libpng's way of reporting a failure
    png_destroy_write_struct(&png, &info);
    out.bytes.clear();
    if (out.error.empty()) out.error = "libpng failed";
    return out;
  }
  png_set_write_fn(png, &out.bytes, append_to, no_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int k = 0; k < 16; ++k)
    palette[k] = {static_cast<png_byte>(kPcPalette[k] >> 16),
                  static_cast<png_byte>(kPcPalette[k] >> 8), static_cast<png_byte>(kPcPalette[k])};
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width)]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace glymora
