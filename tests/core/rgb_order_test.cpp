#include "core/platform/rgb_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plumvex {
namespace {

// Rows of every length around the five-pixel steps of the fast path, copied
// to another buffer and turned in place: each pixel comes out reversed, and
// no byte past the row is written.
class SwapRedBlue : public ::testing::TestWithParam<std::size_t> {};

std::vector<std::uint8_t> Row(std::size_t pixels) {
  std::vector<std::uint8_t> row(pixels * 3);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = std::uint8_t(i * 7 + 1);
  return row;
}

std::vector<std::uint8_t> Reversed(const std::vector<std::uint8_t>& row) {
  std::vector<std::uint8_t> out(row);
  for (std::size_t i = 0; i + 2 < out.size(); i += 3) std::swap(out[i], out[i + 2]);
  return out;
}

constexpr std::size_t kGuard = 32;
constexpr std::uint8_t kGuardByte = 0xA5;

TEST_P(SwapRedBlue, CopiesEachPixelReversed) {
  const std::size_t pixels = GetParam();
  const std::vector<std::uint8_t> row = Row(pixels);
  std::vector<std::uint8_t> out(row.size() + kGuard, kGuardByte);
  const std::uint8_t* end = CopySwappingRedBlue(row.data(), out.data(), pixels);
  EXPECT_EQ(end, row.data() + row.size());
  EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + row.size()), Reversed(row));
  for (std::size_t i = row.size(); i < out.size(); ++i) ASSERT_EQ(out[i], kGuardByte) << i;
}

TEST_P(SwapRedBlue, TurnsARowInPlace) {
  const std::size_t pixels = GetParam();
  const std::vector<std::uint8_t> row = Row(pixels);
  std::vector<std::uint8_t> buffer(row);
  buffer.resize(row.size() + kGuard, kGuardByte);
  CopySwappingRedBlue(buffer.data(), buffer.data(), pixels);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + row.size()), Reversed(row));
  for (std::size_t i = row.size(); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kGuardByte) << i;
}

INSTANTIATE_TEST_SUITE_P(Lengths, SwapRedBlue,
                         ::testing::Values(0, 1, 4, 5, 6, 7, 10, 11, 12, 16, 33, 5120),
                         [](const auto& info) { return std::to_string(info.param) + "px"; });

}  // namespace
}  // namespace plumvex
