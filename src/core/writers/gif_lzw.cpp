#include "core/writers/gif_lzw.h"

#include <array>
#include <cstddef>
#include <memory>

namespace plumvex {
namespace {

constexpr int kMaxCodeBits = 12;           // GIF's widest LZW code
constexpr int kCodeLimit = 1 << kMaxCodeBits;  // FreeCode stops here: codes 0..4095
constexpr int kHashSlots = 5120;
// One less than the slot count: slot 5119 is never addressed. 5119 is prime, so
// a probe chain visits every addressed slot before it could come round again.
constexpr int kHashModulus = 5119;
constexpr std::size_t kPacketLimit = 255;  // data bytes of one sub-block
// Small pictures pay nothing for progress reporting.
constexpr std::size_t kProgressMinPixels = 100000;
constexpr int kWidePicture = 320;

// Round(100 * n / d) with halves to the even neighbour, in exact integer
// arithmetic (the quotient is never close enough to a half for a correctly
// rounded floating-point division to decide differently).
int RoundedPercent(std::uint64_t n, std::uint64_t d) {
  const std::uint64_t q = 100 * n / d;
  const std::uint64_t r = 100 * n % d;
  if (2 * r > d || (2 * r == d && (q & 1))) return int(q + 1);
  return int(q);
}

// One frame's coder state: code widths, bit packer, sub-block packet and the
// string table.
class TLzwCoder {
 public:
  TLzwCoder(int minCodeSize, std::vector<std::uint8_t>& stream)
      : stream_(stream),
        initBits_(minCodeSize + 1),
        clearCode_(1 << minCodeSize),
        endCode_(clearCode_ + 1),
        freeCode_(clearCode_ + 2),
        codeBits_(initBits_),
        maxCode_((1 << initBits_) - 1) {
    hashKeys_.fill(-1);
  }

  void Encode(std::span<const std::uint8_t> indexes, int width, const TPercentProgress& progress) {
    const std::size_t n = indexes.size();
    const bool reporting = progress && n > kProgressMinPixels;
    const std::size_t mask = width > kWidePicture ? 255 : 127;

    OutputCode(clearCode_);
    int prefix = indexes[0];
    for (std::size_t pos = 1; pos < n; ++pos) {
      // Indices still to be consumed, the current one included.
      const std::size_t left = n - pos;
      if (reporting && (left & mask) == 0) progress(100 - RoundedPercent(left, n - 1));

      const int c = indexes[pos];
      const std::int32_t key = (std::int32_t(c) << kMaxCodeBits) + prefix;
      int slot = (c << 4) ^ prefix;
      if (hashKeys_[slot] == key) {
        prefix = hashCodes_[slot];
        continue;
      }
      // A stored key 0 (index 0 after code 0) counts as occupied here but ends
      // a probe chain below, where it gets overwritten. That only changes
      // which strings are found again, never the validity of the codes.
      if (hashKeys_[slot] >= 0) {
        const int disp = slot == 0 ? 1 : kHashModulus - slot;
        bool found = false;
        do {
          slot -= disp;
          if (slot < 0) slot += kHashModulus;
          if (hashKeys_[slot] == key) {
            found = true;
            break;
          }
        } while (hashKeys_[slot] > 0);
        if (found) {
          prefix = hashCodes_[slot];
          continue;
        }
      }
      // A new string: send its known part and remember it.
      OutputCode(prefix);
      prefix = c;
      if (freeCode_ < kCodeLimit) {
        hashCodes_[slot] = std::uint16_t(freeCode_++);
        hashKeys_[slot] = key;
      } else {
        hashKeys_.fill(-1);
        ClearTable();
      }
    }
    OutputCode(prefix);
    OutputCode(endCode_);
    packetCount_ = 0;
    FlushPacket();  // the empty sub-block: block terminator
  }

 private:
  void OutputCode(int code) {
    bitBuffer_ &= (std::uint32_t(1) << bitCount_) - 1;
    bitBuffer_ |= std::uint32_t(code) << bitCount_;
    bitCount_ += codeBits_;
    while (bitCount_ >= 8) {
      PacketByte(std::uint8_t(bitBuffer_));
      bitBuffer_ >>= 8;
      bitCount_ -= 8;
    }
    // The width changes only after the code has been packed, so the decoder
    // (which widens when its next code reaches 2^width) stays in step.
    if (clearFlag_) {
      clearFlag_ = false;
      codeBits_ = initBits_;
      maxCode_ = (1 << codeBits_) - 1;
    } else if (freeCode_ > maxCode_) {
      ++codeBits_;
      // At 12 bits the limit is 4096, which FreeCode never passes: no 13th bit.
      maxCode_ = codeBits_ == kMaxCodeBits ? kCodeLimit : (1 << codeBits_) - 1;
    }
    if (code == endCode_) {
      while (bitCount_ > 0) {
        PacketByte(std::uint8_t(bitBuffer_));
        bitBuffer_ >>= 8;
        bitCount_ -= 8;
      }
      FlushPacket();
    }
  }

  // Table full: start again from single indices. The clear code goes out in
  // the width in force (12 bits).
  void ClearTable() {
    freeCode_ = clearCode_ + 2;
    clearFlag_ = true;
    OutputCode(clearCode_);
  }

  // A full sub-block is written only when the next byte arrives, so the last
  // one is never empty.
  void PacketByte(std::uint8_t b) {
    if (packetCount_ == kPacketLimit) FlushPacket();
    packet_[++packetCount_] = b;
  }

  void FlushPacket() {
    packet_[0] = std::uint8_t(packetCount_);
    stream_.insert(stream_.end(), packet_.begin(), packet_.begin() + packetCount_ + 1);
    packetCount_ = 0;
  }

  std::vector<std::uint8_t>& stream_;
  const int initBits_;
  const int clearCode_;
  const int endCode_;
  int freeCode_;
  int codeBits_;
  int maxCode_;
  bool clearFlag_ = false;
  std::uint32_t bitBuffer_ = 0;
  int bitCount_ = 0;
  std::array<std::uint8_t, kPacketLimit + 1> packet_{};
  std::size_t packetCount_ = 0;
  // Key (c << 12) + prefix of each stored string, -1 for an empty slot.
  std::array<std::int32_t, kHashSlots> hashKeys_{};
  std::array<std::uint16_t, kHashSlots> hashCodes_{};
};

}  // namespace

int ColorTableBits(int count) {
  if (count > 256) return 0;
  int bits = 1;
  while ((1 << bits) < count) ++bits;
  return bits;
}

void LzwEncode(std::span<const std::uint8_t> indexes, int colorCount, int width,
               std::vector<std::uint8_t>& stream, const TPercentProgress& progress) {
  if (indexes.empty()) return;  // no picture, no image data
  // Two colours are still coded with minimum code size 2: GIF has no 1-bit LZW.
  const int tableBits = ColorTableBits(colorCount);
  const int minCodeSize = tableBits <= 1 ? 2 : tableBits;
  stream.push_back(std::uint8_t(minCodeSize));
  // The coder's tables (30 KB) live on the heap, released on every exit.
  auto coder = std::make_unique<TLzwCoder>(minCodeSize, stream);
  coder->Encode(indexes, width, progress);
}

}  // namespace plumvex
