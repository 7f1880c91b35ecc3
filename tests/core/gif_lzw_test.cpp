#include "core/writers/gif_lzw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---------------------------------------------------------------------------
// An independent, straightforward GIF LZW coder: a std::map dictionary, codes
// collected with their widths, packed least significant bit first and cut into
// sub-blocks of 255 afterwards. It knows nothing of the encoder's hash table.

struct TModelCode {
  int Code, Width;
};

std::vector<TModelCode> ModelCodes(const Bytes& data, int minCodeSize) {
  const int clear = 1 << minCodeSize, end = clear + 1;
  int width = minCodeSize + 1;
  int next = clear + 2;
  std::map<std::pair<int, int>, int> dict;
  std::vector<TModelCode> out;
  // A code goes out in the current width; then the width grows when the next
  // code to assign no longer fits it (never beyond 12 bits).
  auto emit = [&](int code) {
    out.push_back({code, width});
    if (next > (1 << width) - 1 && width < 12) ++width;
  };
  emit(clear);
  int prefix = data[0];
  for (std::size_t i = 1; i < data.size(); ++i) {
    const int c = data[i];
    if (auto it = dict.find({prefix, c}); it != dict.end()) {
      prefix = it->second;
      continue;
    }
    emit(prefix);
    if (next < 4096) {
      dict[{prefix, c}] = next++;
    } else {
      out.push_back({clear, width});  // full table: clear in 12 bits, start over
      width = minCodeSize + 1;
      next = clear + 2;
      dict.clear();
    }
    prefix = c;
  }
  emit(prefix);
  emit(end);
  return out;
}

Bytes PackModel(const std::vector<TModelCode>& codes, int minCodeSize) {
  Bytes data;
  std::uint64_t acc = 0;
  int bits = 0;
  for (const auto& [code, width] : codes) {
    acc |= std::uint64_t(code) << bits;
    bits += width;
    while (bits >= 8) {
      data.push_back(std::uint8_t(acc));
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) data.push_back(std::uint8_t(acc));
  Bytes out{std::uint8_t(minCodeSize)};
  for (std::size_t i = 0; i < data.size(); i += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - i);
    out.push_back(std::uint8_t(n));
    out.insert(out.end(), data.begin() + i, data.begin() + i + n);
  }
  out.push_back(0);
  return out;
}

int MinCodeSizeFor(int colors) {
  int bits = 1;
  while ((1 << bits) < colors) ++bits;
  return bits < 2 ? 2 : bits;
}

Bytes Encode(const Bytes& indexes, int colors, int width = 100,
             const TPercentProgress& progress = {}) {
  Bytes out;
  LzwEncode(indexes, colors, width, out, progress);
  return out;
}

// Random indices below `colors`. Index 0 never directly follows index 0: that
// pair is the one string the encoder's hash table may forget (a stored key 0
// ends a probe chain), which the map model cannot know; it has its own test.
Bytes RandomIndexes(std::size_t n, int colors, unsigned seed, int runBias) {
  std::mt19937 rng(seed);
  Bytes out(n);
  int prev = 1;
  for (std::size_t i = 0; i < n; ++i) {
    int c;
    if (i > 0 && int(rng() % 100) < runBias) {
      c = prev;  // runs make long strings and deep tables
    } else {
      c = int(rng() % unsigned(colors));
    }
    if (prev == 0 && c == 0) c = colors > 1 ? 1 + int(rng() % unsigned(colors - 1)) : 0;
    out[i] = std::uint8_t(c);
    prev = c;
  }
  return out;
}

// Lengths of the data sub-blocks; the walk must end exactly on the terminator.
std::vector<int> BlockLengths(const Bytes& image) {
  std::vector<int> lengths;
  std::size_t i = 1;
  while (i < image.size() && image[i] != 0) {
    lengths.push_back(image[i]);
    i += image[i] + 1;
  }
  EXPECT_EQ(i, image.size() - 1) << "terminator is not the last byte";
  return lengths;
}

// Reads `count` fixed-width codes from the data sub-blocks after the minimum
// code size byte.
std::vector<int> FixedWidthCodes(const Bytes& image, int width, int count) {
  Bytes data;
  for (std::size_t i = 1; i < image.size() && image[i] != 0; i += image[i] + 1)
    data.insert(data.end(), image.begin() + i + 1, image.begin() + i + 1 + image[i]);
  std::vector<int> codes;
  std::size_t bit = 0;
  for (int k = 0; k < count; ++k, bit += width) {
    int code = 0;
    for (int b = 0; b < width; ++b)
      if (data[(bit + b) / 8] >> ((bit + b) % 8) & 1) code |= 1 << b;
    codes.push_back(code);
  }
  return codes;
}

// ---------------------------------------------------------------------------

struct TBitsCase {
  int Count, Bits;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TBitsCase& c, std::ostream* os) {
  *os << "Count=" << ::testing::PrintToString(c.Count) << " Bits=" << ::testing::PrintToString(c.Bits);
}

class ColorTableBitsTable : public ::testing::TestWithParam<TBitsCase> {};

// A wrong table size corrupts the colour table and the minimum code size.
TEST_P(ColorTableBitsTable, GivesBitsForEntryCount) {
  EXPECT_EQ(ColorTableBits(GetParam().Count), GetParam().Bits);
}
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ColorTableBitsTable,
    ::testing::Values(TBitsCase{0, 1}, TBitsCase{1, 1}, TBitsCase{2, 1}, TBitsCase{3, 2},
                      TBitsCase{4, 2}, TBitsCase{5, 3}, TBitsCase{8, 3}, TBitsCase{9, 4},
                      TBitsCase{16, 4}, TBitsCase{17, 5}, TBitsCase{32, 5}, TBitsCase{33, 6},
                      TBitsCase{64, 6}, TBitsCase{65, 7}, TBitsCase{128, 7}, TBitsCase{129, 8},
                      TBitsCase{256, 8}, TBitsCase{257, 0}, TBitsCase{1000, 0}));

// GIF has no 1-bit LZW: two colours must use minimum code size 2, clear code 4
// in 3 bits and end code 5.
TEST(GifLzw, TwoColourPixelUsesMinimumCodeSizeTwo) {
  // Codes 4, 0, 5 in 3 bits each: 100 000 101 -> 0x144.
  EXPECT_EQ(Encode({0}, 2), (Bytes{0x02, 0x02, 0x44, 0x01, 0x00}));
}

// A 256-colour single pixel: codes 256, i, 257 in 9 bits (27 bits, 4 bytes).
TEST(GifLzw, SinglePixelOfLargePalette) {
  EXPECT_EQ(Encode({0x55}, 200), (Bytes{0x08, 0x04, 0x00, 0xAB, 0x04, 0x04, 0x00}));
}

// The width must grow right after the code written while FreeCode exceeds
// 2^width - 1, not before it: code 6 still goes out in 3 bits although code 8
// is assigned next; growing early or late desynchronises every decoder.
TEST(GifLzw, CodeWidthGrowsAfterTheCodeIsPacked) {
  // Codes: 4/3 0/3 1/3 6/3 8/4 1/4 5/4, packed LSB first -> 0x518C44.
  EXPECT_EQ(Encode({0, 1, 0, 1, 0, 1, 0, 1}, 4), (Bytes{0x02, 0x03, 0x44, 0x8C, 0x51, 0x00}));
}

struct TModelCase {
  std::size_t Pixels;
  int Colors;
  unsigned Seed;
  int RunBias;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const TModelCase& c, std::ostream* os) {
  *os << "Pixels=" << ::testing::PrintToString(c.Pixels) << " Colors=" << ::testing::PrintToString(c.Colors) << " Seed=" << ::testing::PrintToString(c.Seed) << " RunBias=" << ::testing::PrintToString(c.RunBias);
}

class GifLzwMatchesModel : public ::testing::TestWithParam<TModelCase> {};

// The encoder's hash table must behave as a plain dictionary (collisions,
// probe chains, clear at 4096) and its bit packing, width growth and
// sub-blocks must match a straightforward coder byte for byte.
TEST_P(GifLzwMatchesModel, ProducesTheModelsBytes) {
  const auto c = GetParam();
  const Bytes input = RandomIndexes(c.Pixels, c.Colors, c.Seed, c.RunBias);
  const int minCodeSize = MinCodeSizeFor(c.Colors);
  EXPECT_EQ(Encode(input, c.Colors), PackModel(ModelCodes(input, minCodeSize), minCodeSize));
}
INSTANTIATE_TEST_SUITE_P(
    RandomPictures, GifLzwMatchesModel,
    ::testing::Values(TModelCase{1, 1, 1, 0}, TModelCase{2, 2, 2, 0}, TModelCase{5000, 1, 3, 0},
                      TModelCase{30000, 2, 4, 0}, TModelCase{30000, 3, 5, 30},
                      TModelCase{20000, 16, 6, 10}, TModelCase{40000, 16, 7, 70},
                      TModelCase{20000, 37, 8, 0}, TModelCase{60000, 256, 9, 0},
                      TModelCase{60000, 256, 10, 50}, TModelCase{100000, 129, 11, 90}));

// The random cases above must really cross the table limit, or the clear in
// 12 bits and the restart at InitBits are untested.
TEST(GifLzw, RandomCasesCrossTheTableLimit) {
  const Bytes input = RandomIndexes(60000, 256, 9, 0);
  const auto codes = ModelCodes(input, 8);
  int midStreamClears = 0;
  for (std::size_t i = 1; i < codes.size(); ++i)
    if (codes[i].Code == 256) {
      ++midStreamClears;
      EXPECT_EQ(codes[i].Width, 12);
      EXPECT_EQ(codes[i + 1].Width, 9);
      EXPECT_LT(codes[i + 1].Code, 256);  // the index that starts the next string
    }
  EXPECT_GE(midStreamClears, 2);
}

// A stored key 0 (index 0 after code 0) sitting in slot 0 counts as occupied
// on the first look: the string 1-after-16, whose first slot is also 0, must
// not overwrite it, so the later 0,0 is still found as code 258.
TEST(GifLzw, KeyZeroInFirstSlotCountsAsOccupied) {
  const Bytes input{0, 0, 16, 1, 0, 0};
  EXPECT_EQ(Encode(input, 256), PackModel(ModelCodes(input, 8), 8));
  EXPECT_EQ(FixedWidthCodes(Encode(input, 256), 9, 7),
            (std::vector<int>{256, 0, 0, 16, 1, 258, 257}));
}

// A key 0 pushed out of slot 0 into a probe chain ends the chain of a later
// string and is overwritten there, so the pair 0,0 is not found again. The
// file stays valid; only the exact bytes reveal whether the probe rule is kept.
//   16,1  -> first slot 0          0,0  -> slot 0 taken, stored in slot 5118
//   15,159 -> slot 2559            31,158 -> slot 2559 taken, probe reaches
//   5118, whose key 0 ends the chain: stored there, key 0 is gone.
TEST(GifLzw, KeyZeroEndsAProbeChainAndIsOverwritten) {
  const Bytes input{16, 1, 0, 0, 15, 159, 31, 158, 0, 0};
  EXPECT_EQ(FixedWidthCodes(Encode(input, 256), 9, 12),
            (std::vector<int>{256, 16, 1, 0, 0, 15, 159, 31, 158, 0, 0, 257}));
  // A perfect dictionary would have found 0,0 again as code 260.
  const auto model = ModelCodes(input, 8);
  EXPECT_EQ(model[model.size() - 2].Code, 260);
}

// Sub-blocks hold at most 255 bytes, none is empty, and when the data is an
// exact multiple of 255 bytes the last block is a full one followed directly
// by the terminator (a full packet is flushed only when the next byte comes).
TEST(GifLzw, SubBlocksOf255AndExactMultiple) {
  bool sawExactMultiple = false;
  // Runs vary the bits per pixel, so the byte count steps through every value.
  for (std::size_t n = 600; n < 3000 && !sawExactMultiple; ++n) {
    const Bytes input = RandomIndexes(n, 256, 77, 60);
    const Bytes model = PackModel(ModelCodes(input, 8), 8);
    const auto blocks = BlockLengths(model);
    if (blocks.back() != 255) continue;
    sawExactMultiple = true;
    const Bytes out = Encode(input, 256);
    ASSERT_EQ(out, model);
    EXPECT_EQ(out[out.size() - 257], 255);  // last data block is full
    EXPECT_EQ(out.back(), 0);
  }
  ASSERT_TRUE(sawExactMultiple);

  const auto blocks = BlockLengths(Encode(RandomIndexes(20000, 256, 5, 0), 256));
  ASSERT_GT(blocks.size(), 2u);
  for (std::size_t i = 0; i + 1 < blocks.size(); ++i) EXPECT_EQ(blocks[i], 255);
  EXPECT_GT(blocks.back(), 0);
}

// ---------------------------------------------------------------------------
// Progress

std::vector<int> Reports(std::size_t pixels, int width) {
  std::vector<int> seen;
  Bytes input(pixels, 0);
  for (std::size_t i = 0; i < pixels; ++i) input[i] = std::uint8_t(i % 7);
  Encode(input, 7, width, [&](int p) { seen.push_back(p); });
  return seen;
}

// Small pictures must not pay for progress: exactly 100000 pixels report
// nothing, one more pixel reports.
TEST(GifLzwProgress, OnlyAboveHundredThousandPixels) {
  EXPECT_TRUE(Reports(100000, 400).empty());
  EXPECT_FALSE(Reports(100001, 400).empty());
}

// Interval 256 above 320 pixels of width, 128 up to 320; percent is
// 100 - 100 * n / (N - 1) rounded half to even for n left to consume.
TEST(GifLzwProgress, IntervalAndPercentFollowPixelsLeft) {
  for (int width : {320, 321}) {
    const std::size_t pixels = 102401;  // N - 1 = 102400
    const std::size_t step = width > 320 ? 256 : 128;
    const auto seen = Reports(pixels, width);
    ASSERT_EQ(seen.size(), (pixels - 1) / step) << width;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      const long double left = (long double)(pixels - 1 - i * step);
      const long double exact = 100.0L - 100.0L * left / (long double)(pixels - 1);
      EXPECT_EQ(seen[i], int(std::nearbyint(exact))) << "call " << i;
    }
  }
  // Halves go to the even neighbour: n = 1536 gives 98.5 -> 98, n = 2560 97.5 -> 98.
  const auto seen = Reports(102401, 321);
  EXPECT_EQ(seen[seen.size() - 6], 98);
  EXPECT_EQ(seen[seen.size() - 10], 98);
  EXPECT_EQ(seen.front(), 0);
}

}  // namespace
}  // namespace plumvex
