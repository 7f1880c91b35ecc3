#pragma once
// The LZW coder of the GIF writer: turns one image's palette-index buffer into
// GIF image data (LZW minimum code size byte, data sub-blocks, block terminator).
//
// The bytes are fixed, not merely valid: the hash table's size (5120 slots,
// probe modulus 5119), its hash and probe rule decide which strings the coder
// finds again, and code widths grow right after the code that fills the
// current width has been packed. Every GIF this program writes depends on it.
#include <cstdint>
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

}  // namespace plumvex
