// Target-size search: size texts, the binary search over a growing setting,
// the smallest-of choice, and what a missed target says.
#include "core/quality/target_size.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace plumvex {
namespace {

struct TParseCase {
  std::string Name;
  std::string Text;
  std::optional<std::uint64_t> Bytes;
};

class ParseTargetSizeCases : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseTargetSizeCases, GivesTheBytesOrNothing) {
  EXPECT_EQ(ParseTargetSize(GetParam().Text), GetParam().Bytes) << '"' << GetParam().Text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTargetSizeCases,
    testing::Values(TParseCase{"Kilobytes", "200K", 204800},
                    TParseCase{"DecimalMegabytes", "1.5M", 1572864},
                    TParseCase{"PlainBytes", "123456", 123456},
                    TParseCase{"LowerCaseWithB", "200kb", 204800},
                    TParseCase{"AsTheSizeTextWritesIt", "200 Kb", 204800},
                    TParseCase{"BlanksAround", "  64K ", 65536},
                    TParseCase{"FractionRoundedDown", "1.0005K", 1024},
                    TParseCase{"HalfAKilobyte", ".5K", 512},
                    TParseCase{"Empty", "", std::nullopt},
                    TParseCase{"SuffixOnly", "K", std::nullopt},
                    TParseCase{"Negative", "-5K", std::nullopt},
                    TParseCase{"Zero", "0", std::nullopt},
                    TParseCase{"LessThanAByte", "0.4", std::nullopt},
                    TParseCase{"UnknownSuffix", "12X", std::nullopt},
                    TParseCase{"TwoSuffixes", "200KK", std::nullopt},
                    TParseCase{"TwoPoints", "1.2.3K", std::nullopt},
                    TParseCase{"Exponent", "1e5", std::nullopt},
                    TParseCase{"AbsurdlyLong", "99999999999999999999K", std::nullopt}),
    [](const auto& info) { return info.param.Name; });

// A fake encoder whose file for setting k has sizes[k - lowest] bytes, and
// which counts its calls.
struct TFakeEncoder {
  int Lowest;
  std::vector<std::uint64_t> Sizes;
  int Calls = 0;

  TEncodeAtSetting Encoder() {
    return [this](int setting) {
      ++Calls;
      return std::vector<std::uint8_t>(Sizes.at(std::size_t(setting - Lowest)),
                                       std::uint8_t(setting));
    };
  }
  std::uint64_t SizeOf(int setting) const { return Sizes.at(std::size_t(setting - Lowest)); }
  int Highest() const { return Lowest + int(Sizes.size()) - 1; }
};

// Sizes that grow with the quality 1..100, the way JPEG files do.
TFakeEncoder QualitySizes() {
  TFakeEncoder fake{1, {}};
  for (int q = 1; q <= 100; ++q) fake.Sizes.push_back(2000 + 45 * std::uint64_t(q) + q * q);
  return fake;
}

// Settles every claim a fit makes against the encoder that produced it.
void ExpectHonestFit(const TTargetFit& fit, const TFakeEncoder& fake, std::uint64_t target) {
  EXPECT_EQ(fit.Target, target);
  EXPECT_EQ(fit.Size(), fake.SizeOf(fit.Setting));
  ASSERT_FALSE(fit.Bytes.empty());
  EXPECT_EQ(fit.Bytes.front(), std::uint8_t(fit.Setting)) << "bytes of another setting kept";
  EXPECT_EQ(fit.Met, fit.Size() <= target);
}

struct TBoundaryCase {
  std::string Name;
  int Quality;       // the known size the target is set around
  int Offset;        // bytes added to that size
  int Expected;      // the setting that must be chosen
  bool Met;
};

class FitHighestBoundary : public testing::TestWithParam<TBoundaryCase> {};

// A target exactly at a file's size picks that setting; one byte less must
// drop to the setting below, one byte more must not climb.
TEST_P(FitHighestBoundary, FindsTheBoundaryExactly) {
  const TBoundaryCase& c = GetParam();
  TFakeEncoder fake = QualitySizes();
  const std::uint64_t target = fake.SizeOf(c.Quality) + c.Offset;
  const TTargetFit fit = FitHighestSetting(1, 100, target, fake.Encoder());
  EXPECT_EQ(fit.Setting, c.Expected);
  EXPECT_EQ(fit.Met, c.Met);
  ExpectHonestFit(fit, fake, target);
  EXPECT_LE(fit.Encodes, 8);
  EXPECT_EQ(fit.Encodes, fake.Calls);
}

INSTANTIATE_TEST_SUITE_P(
    AroundKnownSizes, FitHighestBoundary,
    testing::Values(TBoundaryCase{"Q40Exact", 40, 0, 40, true},
                    TBoundaryCase{"Q40OneByteShort", 40, -1, 39, true},
                    TBoundaryCase{"Q40OneByteOver", 40, 1, 40, true},
                    TBoundaryCase{"Q85Exact", 85, 0, 85, true},
                    TBoundaryCase{"Q85OneByteShort", 85, -1, 84, true},
                    TBoundaryCase{"Q85OneByteOver", 85, 1, 85, true},
                    TBoundaryCase{"HighestFits", 100, 0, 100, true},
                    TBoundaryCase{"FarAboveHighest", 100, 100000, 100, true},
                    TBoundaryCase{"LowestExact", 1, 0, 1, true},
                    TBoundaryCase{"NothingFits", 1, -1, 1, false}),
    [](const auto& info) { return info.param.Name; });

// Against a brute-force answer for every target from nothing to beyond the
// largest file, with plateaus (equal sizes for neighbouring settings): the
// search must keep the highest fitting setting and never a file over the
// target when one fits.
TEST(FitHighestSetting, AgreesWithBruteForceForEveryTarget) {
  TFakeEncoder fake{0, {3, 5, 5, 5, 9, 14, 14, 20}};  // eight colour counts
  for (std::uint64_t target = 0; target <= 22; ++target) {
    fake.Calls = 0;
    const TTargetFit fit = FitHighestSetting(0, 7, target, fake.Encoder());
    int expected = -1;
    for (int k = 0; k <= 7; ++k)
      if (fake.SizeOf(k) <= target) expected = k;
    SCOPED_TRACE("target " + std::to_string(target));
    if (expected >= 0) {
      EXPECT_TRUE(fit.Met);
      EXPECT_EQ(fit.Setting, expected);
      EXPECT_LE(fit.Size(), target);
    } else {
      EXPECT_FALSE(fit.Met);
      EXPECT_EQ(fit.Setting, 0);
      EXPECT_EQ(fit.MissedBy(), fake.SizeOf(0) - target);
    }
    ExpectHonestFit(fit, fake, target);
    EXPECT_LE(fit.Encodes, 4);
  }
}

TEST(FitHighestSetting, MissKeepsTheSmallestFileAndSaysByHowMuch) {
  TFakeEncoder fake = QualitySizes();
  const std::uint64_t target = fake.SizeOf(1) - 700;
  const TTargetFit fit = FitHighestSetting(1, 100, target, fake.Encoder());
  EXPECT_FALSE(fit.Met);
  EXPECT_EQ(fit.Setting, 1);
  EXPECT_EQ(fit.MissedBy(), 700u);
}

TEST(FitHighestSetting, RefusesAnEmptyRangeAndPassesEncoderErrors) {
  TFakeEncoder fake = QualitySizes();
  EXPECT_THROW(FitHighestSetting(5, 4, 1000, fake.Encoder()), std::invalid_argument);
  EXPECT_EQ(fake.Calls, 0);
  const TEncodeAtSetting failing = [](int) -> std::vector<std::uint8_t> {
    throw std::runtime_error("codec failed");
  };
  EXPECT_THROW(FitHighestSetting(1, 100, 1000, failing), std::runtime_error);
}

TEST(FitSmallestOf, KeepsTheSmallestFileAndTheFirstOfEqualOnes) {
  TFakeEncoder fake{1, {900, 400, 650, 400, 380}};  // five schemes, 1..5
  const std::array<int, 4> firstFour{1, 2, 3, 4};
  TTargetFit fit = FitSmallestOf(firstFour, 500, fake.Encoder());
  EXPECT_EQ(fit.Setting, 2);
  EXPECT_TRUE(fit.Met);
  EXPECT_EQ(fit.Encodes, 4);
  ExpectHonestFit(fit, fake, 500);

  const std::array<int, 5> all{1, 2, 3, 4, 5};
  fit = FitSmallestOf(all, 300, fake.Encoder());
  EXPECT_EQ(fit.Setting, 5);
  EXPECT_FALSE(fit.Met);
  EXPECT_EQ(fit.MissedBy(), 80u);

  EXPECT_THROW(FitSmallestOf(std::span<const int>(), 300, fake.Encoder()), std::invalid_argument);
}

TEST(TargetMissText, SaysTheTargetAndTheExcess) {
  TTargetFit fit;
  fit.Target = 200 * 1024;
  fit.Bytes.resize(fit.Target + 12800);
  EXPECT_EQ(TargetMissText(fit), "Target 200 Kb missed by 12.5 Kb");
  // Below a kilobyte the excess is given in bytes rather than as "0 Kb".
  fit.Bytes.resize(fit.Target + 37);
  EXPECT_EQ(TargetMissText(fit), "Target 200 Kb missed by 37 bytes");
  // So is a limit below a kilobyte, which would read "0 Kb" or "1 Kb".
  EXPECT_EQ(TargetMissText(1, 543), "Target 1 byte missed by 542 bytes");
  EXPECT_EQ(TargetMissText(700, 1724), "Target 700 bytes missed by 1 Kb");
  fit.Met = true;
  fit.Bytes.resize(fit.Target);
  EXPECT_EQ(TargetMissText(fit), "");
}

}  // namespace
}  // namespace plumvex
