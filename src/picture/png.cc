#include "picture/picture.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace glymora {

namespace {

// The PNG file is written here over zlib's CRC: its pictures are 16
// colours in long runs, and a deflate stream whose only matches are runs
// (one byte back), with Huffman codes made for the picture, keeps them
// small at a few instructions a pixel. zlib's own deflate spends most of
// its time searching for matches these pictures do not have.

// A Huffman code: each symbol's length (0: unused), at most 15 bits.
std::vector<int> code_lengths(std::vector<uint32_t> counts) {
  const size_t n = counts.size();
  std::vector<int> lengths(n, 0);
  for (;;) {
    // The tree's nodes: leaves first, then the joined ones.
    std::vector<uint64_t> weight;
    std::vector<size_t> parent;
    std::vector<size_t> leaf_node(n, SIZE_MAX);
    using Entry = std::pair<uint64_t, size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (size_t s = 0; s < n; ++s)
      if (counts[s] > 0) {
        leaf_node[s] = weight.size();
        queue.push({counts[s], weight.size()});
        weight.push_back(counts[s]);
        parent.push_back(SIZE_MAX);
      }
    if (weight.size() == 1) {  // one symbol still needs one bit
      for (size_t s = 0; s < n; ++s) lengths[s] = counts[s] > 0 ? 1 : 0;
      return lengths;
    }
    while (queue.size() > 1) {
      const Entry first = queue.top();
      queue.pop();
      const Entry second = queue.top();
      queue.pop();
      parent[first.second] = parent[second.second] = weight.size();
      queue.push({first.first + second.first, weight.size()});
      weight.push_back(first.first + second.first);
      parent.push_back(SIZE_MAX);
    }
    std::vector<int> depth(weight.size(), 0);
    for (size_t node = weight.size() - 1; node-- > 0;) depth[node] = depth[parent[node]] + 1;
    int longest = 0;
    for (size_t s = 0; s < n; ++s) {
      lengths[s] = leaf_node[s] == SIZE_MAX ? 0 : depth[leaf_node[s]];
      longest = std::max(longest, lengths[s]);
    }
    if (longest <= 15) return lengths;
    for (uint32_t& count : counts)  // flatter counts make a shallower tree
      if (count > 0) count = count / 2 + 1;
  }
}

// The canonical codes of those lengths (RFC 1951 3.2.2), bit-reversed for
// sending lowest bit first.
std::vector<uint32_t> canonical_codes(const std::vector<int>& lengths) {
  int count[16] = {};
  for (const int length : lengths) ++count[length];
  count[0] = 0;
  uint32_t next[16] = {};
  uint32_t code = 0;
  for (int bits = 1; bits < 16; ++bits) {
    code = (code + static_cast<uint32_t>(count[bits - 1])) << 1;
    next[bits] = code;
  }
  std::vector<uint32_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s) {
    const int length = lengths[s];
    if (length == 0) continue;
    const uint32_t c = next[length]++;
    uint32_t r = 0;
    for (int k = 0; k < length; ++k) r |= ((c >> k) & 1u) << (length - 1 - k);
    codes[s] = r;
  }
  return codes;
}

// A match length, 3-258: its symbol, extra bits and their value.
struct LengthCode {
  int symbol, extra_bits, extra;
};

constexpr std::array<LengthCode, 259> make_length_codes() {
  constexpr int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  std::array<LengthCode, 259> codes{};
  for (int length = 3; length <= 258; ++length) {
    int k = 28;
    while (kBase[k] > length) --k;
    codes[static_cast<size_t>(length)] = {257 + k, kExtra[k], length - kBase[k]};
  }
  return codes;
}

constexpr std::array<LengthCode, 259> kLengthCodes = make_length_codes();

class Deflater {
 public:
  // Bytes of the stream.
  void add(const uint8_t* data, size_t size) {
    size_t k = 0;
    while (k < size) {
      const uint8_t byte = data[k];
      size_t run = 1;
      // Runs are long: eight bytes at a time while they last.
      const uint64_t eight_alike = byte * uint64_t{0x0101010101010101};
      uint64_t eight = 0;
      while (k + run + 8 <= size && (std::memcpy(&eight, data + k + run, 8), eight == eight_alike))
        run += 8;
      while (k + run < size && data[k + run] == byte) ++run;
      if (run == 1 && !(started_ && byte == previous_)) {
        literal(byte);
        a_ += byte;
        b_ += a_;
        if (++unreduced_ == 4096) reduce();
      } else {
        add_run(byte, run);
      }
      k += run;
    }
  }

  // `count` bytes all `byte`; they go out as matches one byte back.
  void add_run(uint8_t byte, size_t count) {
    if (count == 0) return;
    // b gains a once per byte, and byte·(1 + 2 + … + count); reduced
    // before the sums could outgrow 64 bits.
    const uint64_t n = count % kAdlerBase;
    if (a_ >= uint64_t{1} << 31 || b_ >= uint64_t{1} << 62) reduce();
    b_ += n * a_ + byte * (n * (n + 1) / 2 % kAdlerBase);
    a_ += n * byte;
    if (byte != previous_ || !started_) {
      literal(byte);
      --count;
    }
    while (count >= 3) {
      const size_t length = count < 258 ? count : 258;
      tokens_.push_back(static_cast<uint16_t>(256 + length));
      ++counts_[static_cast<size_t>(kLengthCodes[length].symbol)];
      count -= length;
    }
    while (count-- > 0) literal(byte);
  }

  // The zlib stream: header, one deflate block with its own codes, Adler-32.
  std::string finish() {
    reduce();
    ++counts_[256];
    const std::vector<int> lengths = code_lengths(counts_);
    const std::vector<uint32_t> codes = canonical_codes(lengths);
    put(1, 1);          // the last block
    put(2, 2);          // its own codes
    put(286 - 257, 5);  // HLIT: every literal and length symbol
    put(0, 5);          // HDIST: one distance code, 1
    put(19 - 4, 4);     // HCLEN: every code-length code, 4 bits each,
    static constexpr int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                       11, 4,  12, 3, 13, 2, 14, 1, 15};
    for (const int symbol : kOrder) put(symbol < 16 ? 4 : 0, 3);  // 16-18 unused
    // The code-length code: 0-15 in four bits each, in order.
    auto code_length = [&](int length) {
      uint32_t r = 0;
      for (int k = 0; k < 4; ++k) r |= ((static_cast<uint32_t>(length) >> k) & 1u) << (3 - k);
      put(r, 4);
    };
    for (const int length : lengths) code_length(length);
    code_length(1);  // distance code 0 (distance 1): one bit, 0
    for (const uint16_t token : tokens_) {
      if (token < 256) {
        put(codes[token], lengths[token]);
        continue;
      }
      const LengthCode length = kLengthCodes[token - 256u];
      const auto symbol = static_cast<size_t>(length.symbol);
      put(codes[symbol], lengths[symbol]);
      put(static_cast<uint32_t>(length.extra), length.extra_bits);
      put(0, 1);  // distance 1
    }
    put(codes[256], lengths[256]);
    flush();
    std::string out = "\x78\x01";  // deflate, 32 KiB window, no dictionary
    out += bytes_;
    const auto adler = static_cast<uint32_t>(b_ << 16 | a_);
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xFF);
    return out;
  }

 private:
  static constexpr uint64_t kAdlerBase = 65521;

  void literal(uint8_t byte) {
    tokens_.push_back(byte);
    ++counts_[byte];
    previous_ = byte;
    started_ = true;
  }
  void reduce() {
    a_ %= kAdlerBase;
    b_ %= kAdlerBase;
    unreduced_ = 0;
  }
  void put(uint32_t bits, int count) {
    pending_ |= static_cast<uint64_t>(bits) << filled_;
    filled_ += count;
    if (filled_ < 32) return;
    const char four[4] = {static_cast<char>(pending_), static_cast<char>(pending_ >> 8),
                          static_cast<char>(pending_ >> 16), static_cast<char>(pending_ >> 24)};
    bytes_.append(four, 4);
    pending_ >>= 32;
    filled_ -= 32;
  }
  void flush() {
    for (; filled_ > 0; filled_ -= 8) {
      bytes_ += static_cast<char>(pending_ & 0xFF);
      pending_ >>= 8;
    }
    filled_ = 0;
  }

  std::vector<uint16_t> tokens_;  // a literal byte, or 256 + a match length
  std::vector<uint32_t> counts_ = std::vector<uint32_t>(286, 0);
  std::string bytes_;
  uint64_t pending_ = 0;
  int filled_ = 0;
  uint8_t previous_ = 0;
  bool started_ = false;
  uint64_t a_ = 1, b_ = 0;
  int unreduced_ = 0;
};

void put_u32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A chunk: its length, type and data, and the CRC of type and data.
void put_chunk(std::string& out, const char* type, const std::string& data) {
  put_u32(out, static_cast<uint32_t>(data.size()));
  const size_t from = out.size();
  out.append(type, 4);
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + from);
  put_u32(out, static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - from))));
}

}  // namespace

PngBytes png_bytes(const Image& image) {
  if (image.width <= 0 || image.height <= 0) return {{}, "a picture of no pixels"};
  const auto width = static_cast<size_t>(image.width), height = static_cast<size_t>(image.height);
  // Two pixels a byte (16 colours); each row is filtered against the one
  // above ("up"), so that a row like its neighbour is all zeros.
  const size_t row_bytes = (width + 1) / 2;
  std::vector<uint8_t> above(row_bytes, 0), now(row_bytes), filtered(row_bytes);
  Deflater deflater;
  const uint8_t up_filter = 2;
  for (size_t y = 0; y < height; ++y) {
    deflater.add(&up_filter, 1);
    const uint8_t* pixels = &image.pixels[y * width];
    if (y > 0 && std::equal(pixels, pixels + width, pixels - width)) {
      deflater.add_run(0, row_bytes);
      continue;
    }
    for (size_t k = 0; k < width / 2; ++k)
      now[k] = static_cast<uint8_t>((pixels[2 * k] & 0x0F) << 4 | (pixels[2 * k + 1] & 0x0F));
    for (size_t k = 0; k < width / 2; ++k) filtered[k] = static_cast<uint8_t>(now[k] - above[k]);
    if (width % 2) {
      now[row_bytes - 1] = static_cast<uint8_t>((pixels[width - 1] & 0x0F) << 4);
      filtered[row_bytes - 1] = static_cast<uint8_t>(now[row_bytes - 1] - above[row_bytes - 1]);
    }
    deflater.add(filtered.data(), row_bytes);
    above.swap(now);
  }

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put_u32(header, static_cast<uint32_t>(width));
  put_u32(header, static_cast<uint32_t>(height));
  header += std::string("\x04\x03\x00\x00\x00", 5);  // depth 4, palette, no interlace
  put_chunk(out, "IHDR", header);
  std::string palette;
  for (const uint32_t colour : kPcPalette)
    for (int shift = 16; shift >= 0; shift -= 8)
      palette += static_cast<char>((colour >> shift) & 0xFF);
  put_chunk(out, "PLTE", palette);
  put_chunk(out, "IDAT", deflater.finish());
  put_chunk(out, "IEND", "");
  return {out, {}};
}

}  // namespace glymora
