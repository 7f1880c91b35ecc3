// Reading and resetting the Orientation tag of an EXIF block: every value
// read in both byte orders, and broken blocks read as upright (1) without
// touching a byte, since the picture behind them is sound.
#include "core/platform/exif_orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture_exif.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ExifOrientationValue : public ::testing::TestWithParam<int> {};

// Each value 1..8 reads back, and resetting it leaves a block that says 1
// and differs from the original only in the value's bytes.
TEST_P(ExifOrientationValue, ReadsAndResetsInBothByteOrders) {
  for (const bool little : {false, true}) {
    SCOPED_TRACE(little ? "II" : "MM");
    const Bytes original = test::ExifBlock(GetParam(), little);
    EXPECT_EQ(ExifOrientation(original), GetParam());
    Bytes patched = original;
    EXPECT_EQ(MakeExifUpright(patched), GetParam() != 1);
    EXPECT_EQ(ExifOrientation(patched), 1);
    EXPECT_EQ(patched, test::ExifBlock(1, little));
  }
}
INSTANTIATE_TEST_SUITE_P(Values, ExifOrientationValue, ::testing::Range(1, 9),
                         [](const auto& info) { return "Orientation" + std::to_string(info.param); });

struct TBrokenBlock {
  std::string Name;
  Bytes Block;
};
void PrintTo(const TBrokenBlock& c, std::ostream* os) { *os << c.Name; }

Bytes Truncated(std::size_t size) {
  Bytes b = test::ExifBlock(6);
  b.resize(size);
  return b;
}

Bytes WithIfdOffset(std::uint8_t offset) {
  Bytes b = test::ExifBlock(6);
  b[7] = offset;
  return b;
}

Bytes WithEntryCount(std::uint8_t count) {
  Bytes b = test::ExifBlock(6);
  b[9] = count;
  return b;
}

Bytes WithOrientationType(std::uint8_t type) {
  Bytes b = test::ExifBlock(6);
  b[8 + 2 + 12 + 3] = type;
  return b;
}

class BrokenExifBlock : public ::testing::TestWithParam<TBrokenBlock> {};

TEST_P(BrokenExifBlock, ReadsAsUprightAndStaysUntouched) {
  Bytes block = GetParam().Block;
  const Bytes original = block;
  EXPECT_EQ(ExifOrientation(block), 1);
  EXPECT_FALSE(MakeExifUpright(block));
  EXPECT_EQ(block, original);
}
INSTANTIATE_TEST_SUITE_P(
    Blocks, BrokenExifBlock,
    ::testing::Values(TBrokenBlock{"Empty", {}},
                      TBrokenBlock{"HeaderOnly", Truncated(8)},
                      TBrokenBlock{"CutInsideTheOrientationEntry", Truncated(8 + 2 + 12 + 6)},
                      TBrokenBlock{"CutInsideTheValue", Truncated(8 + 2 + 12 + 9)},
                      TBrokenBlock{"OrientationZero", test::ExifBlock(0)},
                      TBrokenBlock{"OrientationNine", test::ExifBlock(9)},
                      TBrokenBlock{"OrientationAllOnes", test::ExifBlock(0xFFFF)},
                      TBrokenBlock{"IfdOffsetPastTheEnd", WithIfdOffset(0xF0)},
                      TBrokenBlock{"OrientationBeyondTheEntryCount", WithEntryCount(1)},
                      TBrokenBlock{"OrientationAsAscii", WithOrientationType(2)},
                      TBrokenBlock{"NotATiffHeader", Bytes{'J', 'F', 'I', 'F', 0, 0, 0, 8, 0, 0}}),
    [](const auto& info) { return info.param.Name; });

// The segment among JPEG markers is found by its signature, after others.
TEST(ExifOrientationMarkers, FindsAndResetsTheExifSegment) {
  std::vector<TJpegMarker> markers = {{0xFE, {'h', 'i'}},
                                      {0xE1, {'h', 't', 't', 'p'}},
                                      test::ExifSegment(test::ExifBlock(8))};
  EXPECT_EQ(MarkersOrientation(markers), 8);
  EXPECT_TRUE(MakeMarkersUpright(markers));
  EXPECT_EQ(MarkersOrientation(markers), 1);
  EXPECT_EQ(markers[2], test::ExifSegment(test::ExifBlock(1)));
  EXPECT_EQ(markers[1].Data.size(), 4u);
  std::vector<TJpegMarker> none = {{0xFE, {'h', 'i'}}};
  EXPECT_EQ(MarkersOrientation(none), 1);
  EXPECT_FALSE(MakeMarkersUpright(none));
}

}  // namespace
}  // namespace plumvex
