// The PC's colour text screen: 80 × 25 cells held flat, row after row, like
// its text buffer, each a code page 437 character and an attribute of its
// sixteen colours. It needs nothing of the menu, so that pictures and the
// console show a grid without the menu model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace glymora {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// The PC's sixteen text colours, by their numbers in an attribute.
enum PcColour : uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// A PC text attribute: foreground in the low four bits, background in the
// next three.
constexpr uint8_t attribute(PcColour fg, PcColour bg) {
  return static_cast<uint8_t>(fg | (bg & 0x07) << 4);
}

// A character in code page 437 and its PC text attribute.
struct Cell {
  uint8_t ch = 0;
  uint8_t attr = 0;
  uint8_t fg() const { return static_cast<uint8_t>(attr & 0x0F); }
  uint8_t bg() const { return static_cast<uint8_t>((attr >> 4) & 0x07); }
  bool operator==(const Cell&) const = default;
};

struct Grid {
  std::array<Cell, size_t{kScreenColumns} * kScreenRows> cells{};
  // Row and column from 1. A column past 80 continues on the next row, as in
  // the text buffer; a cell outside the screen is dropped.
  void put(int row, int column, uint8_t ch, uint8_t attr);
  const Cell& at(int row, int column) const;
};

}  // namespace glymora
