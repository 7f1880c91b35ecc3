#pragma once
// The LZW coder of the GIF writer: turns one image's palette-index buffer into
// GIF image data (LZW minimum code size byte, data sub-blocks, block terminator).
//
// The bytes are fixed, not merely valid: the hash table's size (5120 slots,
// probe modulus 5119), its hash and probe rule decide which strings the coder
// finds again, and code widths grow right after the code that fills the
// current width has been packed. Every GIF this program writes depends on it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/platform/progress.h"

namespace plumvex {

// Bits a GIF colour table needs for `count` palette entries:
// 0..2 -> 1, 3..4 -> 2, ..., 129..256 -> 8; 0 above 256.
int ColorTableBits(int count);

// Appends the image data of one image to `stream`.
//  - `indexes`: one palette index per pixel, rows in file order, every index
//    below `colorCount`; an empty buffer appends nothing (the writer refuses
//    empty pictures before it gets here).
//  - `colorCount`: entries of the palette (1..256); fixes the minimum code
//    size (2 for one or two colours).
//  - `width`: picture width in pixels; only chooses the progress interval.
//  - `progress`: called with the percent done every 256 pixels (pictures wider
//    than 320) or 128 pixels, and only for pictures of more than 100000 pixels;
//    an empty function reports nothing. It cannot stop the coder.
void LzwEncode(std::span<const std::uint8_t> indexes, int colorCount, int width,
               std::vector<std::uint8_t>& stream, const TPercentProgress& progress = {});

// The LZW minimum code size for a palette of `colorCount` entries: its
// ColorTableBits, but at least 2.
int LzwMinCodeSize(int colorCount);

class TLzwCoder;

// LzwEncode for an index buffer that arrives in pieces (say one row at a
// time), so that no whole-picture buffer is needed. The bytes are those of
// LzwEncode over the pieces joined. The minimum code size byte is appended on
// construction; Finish appends the rest of the image data.
class TLzwEncoder {
 public:
  // `pixels` (at least 1) is the number of indexes Add will be given in all.
  TLzwEncoder(std::size_t pixels, int colorCount, int width, std::vector<std::uint8_t>& stream,
              const TPercentProgress& progress = {});
  ~TLzwEncoder();
  TLzwEncoder(const TLzwEncoder&) = delete;
  TLzwEncoder& operator=(const TLzwEncoder&) = delete;

  // The next indexes, in file order.
  void Add(std::span<const std::uint8_t> indexes);
  // Ends the image data after exactly `pixels` indexes.
  void Finish();

 private:
  TPercentProgress progress_;  // the coder reports through this copy
  std::unique_ptr<TLzwCoder> coder_;
};

}  // namespace plumvex
