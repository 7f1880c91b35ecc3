#include "core/writers/gif_lzw.h"

#include <algorithm>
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

}  // namespace

// One frame's coder state: code widths, bit packer, sub-block packet and the
// string table.
//
// The string table is the fixed open-addressing hash (5120 slots, hash
// (c << 4) xor prefix, probe modulus 5119), with each slot's key and code kept
// in one 32-bit word so that a hit reads one word:
//   bits 0..19  key (c << 12) + prefix
//   bits 20..31 the string's code; 0 marks an empty slot (no string ever gets
//               a code below ClearCode + 2)
// An empty slot plays the part of the key -1 of the plain two-array form, so
// the probe rule stays the same: a stored key 0 counts as occupied at the
// first slot, but ends a probe chain, where it is overwritten.
class TLzwCoder {
 public:
  TLzwCoder(int minCodeSize, std::vector<std::uint8_t>& stream)
      : stream_(stream),
        initBits_(minCodeSize + 1),
        clearCode_(1 << minCodeSize),
        endCode_(clearCode_ + 1) {
    state_.FreeCode = clearCode_ + 2;
    state_.CodeBits = initBits_;
    state_.MaxCode = (1 << initBits_) - 1;
    state_.Out = raw_.data();
    slots_.fill(0);
  }

  // `pixels` is N, the number of indexes that Add will be given in all.
  void Begin(std::size_t pixels, int width, const TPercentProgress& progress) {
    pixels_ = pixels;
    progress_ = &progress;
    reporting_ = progress && pixels > kProgressMinPixels;
    mask_ = width > kWidePicture ? 255 : 127;
    OutputCode(state_, clearCode_);
  }

  // The next indexes of the buffer, in order.
  void Add(const std::uint8_t* indexes, std::size_t count) {
    if (count == 0) return;
    if (position_ == 0) {
      prefix_ = indexes[0];
      position_ = 1;
      ++indexes;
      --count;
    }
    const std::size_t end = position_ + count;
    const std::uint8_t* next = indexes;
    while (position_ < end) {
      // Progress is due before the index at a position is consumed when the
      // count of indices left (it included) is a multiple of the interval;
      // the run up to the next such position needs no check per index.
      std::size_t stop = end;
      if (reporting_) {
        const std::size_t left = pixels_ - position_;
        if ((left & mask_) == 0) (*progress_)(100 - RoundedPercent(left, pixels_ - 1));
        const std::size_t toNext = (left & mask_) == 0 ? mask_ + 1 : (left & mask_);
        stop = std::min(end, position_ + toNext);
      }
      prefix_ = EncodeRun(next, next + (stop - position_), prefix_);
      next += stop - position_;
      position_ = stop;
    }
  }

  void Finish() {
    OutputCode(state_, prefix_);
    OutputCode(state_, endCode_);
    // The end code's last bits, completed with zero bits to a byte.
    while (state_.BitCount > 0) {
      *state_.Out++ = std::uint8_t(state_.BitBuffer);
      state_.BitBuffer >>= 8;
      state_.BitCount -= 8;
    }
    PacketRaw();
    FlushPacket();   // the last sub-block
    FlushPacket();   // the empty sub-block: block terminator
  }

 private:
  static constexpr std::uint32_t kKeyMask = (std::uint32_t(1) << 20) - 1;
  static constexpr int kCodeShift = 20;
  // Packed bytes wait here before they go into sub-blocks.
  static constexpr std::size_t kRawBytes = 4096;

  // What changes with every code. The main loop holds it in a local copy:
  // the coder writes bytes, and a byte store may alias any member, so
  // members would be read again after each one.
  struct TState {
    int FreeCode = 0;
    int CodeBits = 0;
    int MaxCode = 0;
    bool ClearFlag = false;
    // Pending bits, least significant first: only the low BitCount bits are
    // set, since every code fits the width it is packed in.
    std::uint64_t BitBuffer = 0;
    int BitCount = 0;
    std::uint8_t* Out = nullptr;  // next free byte of raw_
  };

  // Consumes the indexes [from, to) after the string `prefix`; returns the
  // string still open at the end.
  int EncodeRun(const std::uint8_t* from, const std::uint8_t* to, int prefix) {
    std::uint32_t* const slots = slots_.data();
    const std::uint8_t* const rawFull = raw_.data() + kRawBytes;
    TState st = state_;
    for (; from != to; ++from) {
      const int c = *from;
      const std::uint32_t key = (std::uint32_t(c) << kMaxCodeBits) + std::uint32_t(prefix);
      int slot = (c << 4) ^ prefix;
      std::uint32_t entry = slots[slot];
      if ((entry & kKeyMask) == key && entry != 0) {
        prefix = int(entry >> kCodeShift);
        continue;
      }
      if (entry != 0) {
        const int disp = slot == 0 ? 1 : kHashModulus - slot;
        bool found = false;
        do {
          slot -= disp;
          if (slot < 0) slot += kHashModulus;
          entry = slots[slot];
          if ((entry & kKeyMask) == key && entry != 0) {
            found = true;
            break;
          }
        } while ((entry & kKeyMask) != 0);
        if (found) {
          prefix = int(entry >> kCodeShift);
          continue;
        }
      }
      // A new string: send its known part and remember it.
      OutputCode(st, prefix);
      prefix = c;
      if (st.FreeCode < kCodeLimit) {
        slots[slot] = key | (std::uint32_t(st.FreeCode++) << kCodeShift);
      } else {
        // Table full: start again from single indices. The clear code goes
        // out in the width in force (12 bits).
        slots_.fill(0);
        st.FreeCode = clearCode_ + 2;
        st.ClearFlag = true;
        OutputCode(st, clearCode_);
      }
      if (st.Out >= rawFull) {
        state_ = st;
        PacketRaw();
        st.Out = state_.Out;
      }
    }
    state_ = st;
    return prefix;
  }

  // Packs one code least significant bit first in the width in force, whole
  // 32-bit words at a time, then adjusts the width.
  void OutputCode(TState& st, int code) const {
    st.BitBuffer |= std::uint64_t(code) << st.BitCount;
    st.BitCount += st.CodeBits;
    if (st.BitCount >= 32) {
      const std::uint64_t b = st.BitBuffer;
      st.Out[0] = std::uint8_t(b), st.Out[1] = std::uint8_t(b >> 8);
      st.Out[2] = std::uint8_t(b >> 16), st.Out[3] = std::uint8_t(b >> 24);
      st.Out += 4;
      st.BitBuffer >>= 32;
      st.BitCount -= 32;
    }
    // The width changes only after the code has been packed, so the decoder
    // (which widens when its next code reaches 2^width) stays in step.
    if (st.ClearFlag) {
      st.ClearFlag = false;
      st.CodeBits = initBits_;
      st.MaxCode = (1 << st.CodeBits) - 1;
    } else if (st.FreeCode > st.MaxCode) {
      ++st.CodeBits;
      // At 12 bits the limit is 4096, which FreeCode never passes: no 13th bit.
      st.MaxCode = st.CodeBits == kMaxCodeBits ? kCodeLimit : (1 << st.CodeBits) - 1;
    }
  }

  // Moves the packed bytes into sub-blocks. A full sub-block is written only
  // when the next byte arrives, so the last one is never empty.
  void PacketRaw() {
    const std::uint8_t* p = raw_.data();
    std::size_t n = std::size_t(state_.Out - raw_.data());
    while (n > 0) {
      if (packetCount_ == kPacketLimit) FlushPacket();
      const std::size_t take = std::min(kPacketLimit - packetCount_, n);
      std::copy_n(p, take, packet_.begin() + 1 + packetCount_);
      packetCount_ += take;
      p += take;
      n -= take;
    }
    state_.Out = raw_.data();
  }

  void FlushPacket() {
    packet_[0] = std::uint8_t(packetCount_);
    stream_.insert(stream_.end(), packet_.begin(), packet_.begin() + packetCount_ + 1);
    packetCount_ = 0;
  }

  std::vector<std::uint8_t>& stream_;
  std::size_t pixels_ = 0;
  std::size_t position_ = 0;  // indexes consumed so far
  int prefix_ = 0;
  const TPercentProgress* progress_ = nullptr;
  bool reporting_ = false;
  std::size_t mask_ = 127;
  const int initBits_;
  const int clearCode_;
  const int endCode_;
  TState state_;
  std::array<std::uint8_t, kRawBytes + 8> raw_{};
  std::array<std::uint8_t, kPacketLimit + 1> packet_{};
  std::size_t packetCount_ = 0;
  std::array<std::uint32_t, kHashSlots> slots_{};
};

int ColorTableBits(int count) {
  if (count > 256) return 0;
  int bits = 1;
  while ((1 << bits) < count) ++bits;
  return bits;
}

int LzwMinCodeSize(int colorCount) {
  // Two colours are still coded with minimum code size 2: GIF has no 1-bit LZW.
  const int tableBits = ColorTableBits(colorCount);
  return tableBits <= 1 ? 2 : tableBits;
}

TLzwEncoder::TLzwEncoder(std::size_t pixels, int colorCount, int width,
                         std::vector<std::uint8_t>& stream, const TPercentProgress& progress)
    : progress_(progress) {
  const int minCodeSize = LzwMinCodeSize(colorCount);
  stream.push_back(std::uint8_t(minCodeSize));
  // The coder's tables (20 KB) live on the heap, released on every exit.
  coder_ = std::make_unique<TLzwCoder>(minCodeSize, stream);
  coder_->Begin(pixels, width, progress_);
}

TLzwEncoder::~TLzwEncoder() = default;

void TLzwEncoder::Add(std::span<const std::uint8_t> indexes) {
  coder_->Add(indexes.data(), indexes.size());
}

void TLzwEncoder::Finish() { coder_->Finish(); }

void LzwEncode(std::span<const std::uint8_t> indexes, int colorCount, int width,
               std::vector<std::uint8_t>& stream, const TPercentProgress& progress) {
  if (indexes.empty()) return;  // no picture, no image data
  TLzwEncoder encoder(indexes.size(), colorCount, width, stream, progress);
  encoder.Add(indexes);
  encoder.Finish();
}

}  // namespace plumvex
