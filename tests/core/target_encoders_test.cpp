// Target-size search over the program's real encoders.
#include "core/quality/target_encoders.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/platform/image_reader.h"
#include "core/writers/png_zopfli.h"
#include "support/fixture_photo.h"

namespace plumvex {
namespace {

const TBitmap& Photo() {
  static const TBitmap photo = test::MakePhotoLike(96, 72);
  return photo;
}

// The size of the JPEG file for every quality 1..100, by brute force.
const std::vector<std::uint64_t>& JpegSizes() {
  static const std::vector<std::uint64_t> sizes = [] {
    const TEncodeAtSetting encode = JpegQualityEncoder(Photo(), TCompressionSettings{});
    std::vector<std::uint64_t> s(101, 0);
    for (int q = 1; q <= 100; ++q) s[q] = encode(q).size();
    return s;
  }();
  return sizes;
}

struct TJpegCase {
  std::string Name;
  int Quality;  // whose file size the target is set around
  int Offset;
};

class JpegTarget : public testing::TestWithParam<TJpegCase> {};

// With the real writer the boundary must be exact: the chosen quality fits and
// the next one up does not; when the sizes grow with the quality on this
// codec build (they do on the usual ones), it is the brute-force answer.
TEST_P(JpegTarget, ChoosesTheHighestQualityThatFits) {
  const auto& sizes = JpegSizes();
  const std::uint64_t target = sizes[GetParam().Quality] + GetParam().Offset;
  TCompressionSettings settings;
  settings.JPG_quality = 75;
  const TTargetResult r = FitJpegToSize(Photo(), settings, target);

  ASSERT_TRUE(r.Fit.Met);
  EXPECT_LE(r.Fit.Size(), target);
  EXPECT_EQ(r.Fit.Size(), sizes[r.Fit.Setting]);
  EXPECT_TRUE(r.Fit.Setting == 100 || sizes[r.Fit.Setting + 1] > target);
  EXPECT_LE(r.Fit.Encodes, 8);
  EXPECT_EQ(r.Settings.JPG_quality, r.Fit.Setting);

  bool growing = true;
  for (int q = 2; q <= 100; ++q) growing = growing && sizes[q] >= sizes[q - 1];
  if (growing) {
    int expected = 0;
    for (int q = 1; q <= 100; ++q)
      if (sizes[q] <= target) expected = q;
    EXPECT_EQ(r.Fit.Setting, expected);
  }

  // The kept bytes are a whole JPEG file of the picture.
  TIOParamsVals params;
  const TBitmap back = ReadImage(r.Fit.Bytes, "fit.jpg", params);
  EXPECT_EQ(back.Width(), Photo().Width());
}

INSTANTIATE_TEST_SUITE_P(AroundTwoKnownSizes, JpegTarget,
                         testing::Values(TJpegCase{"Q40Exact", 40, 0},
                                         TJpegCase{"Q40OneByteShort", 40, -1},
                                         TJpegCase{"Q40OneByteOver", 40, 1},
                                         TJpegCase{"Q90Exact", 90, 0},
                                         TJpegCase{"Q90OneByteShort", 90, -1},
                                         TJpegCase{"Q90OneByteOver", 90, 1}),
                         [](const auto& info) { return info.param.Name; });

TEST(JpegTargetMiss, KeepsQualityOneAndSaysByHowMuch) {
  const std::uint64_t smallest = JpegSizes()[1];
  const TTargetResult r = FitJpegToSize(Photo(), TCompressionSettings{}, smallest - 100);
  EXPECT_FALSE(r.Fit.Met);
  EXPECT_EQ(r.Fit.Setting, 1);
  EXPECT_EQ(r.Fit.MissedBy(), 100u);
  EXPECT_EQ(TargetMissText(r.Fit).rfind("Target ", 0), 0u);
}

// Distinct colours of a decoded file.
std::size_t ColourCount(const TBitmap& b) {
  std::set<TColor> colours;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) colours.insert(b.PixelColor(x, y));
  return colours.size();
}

// GIF and reduced PNG: a target just under the 64-colour file must give the
// most colours whose file fits, and a file that really holds that many.
TEST(ColourTarget, GifAndReducedPngChooseTheMostColoursThatFit) {
  TCompressionSettings settings;
  settings.Losless_PNG = false;
  struct TFormat {
    const char* Name;
    TEncodeAtSetting Encode;
    TTargetResult (*Fit)(const TBitmap&, const TCompressionSettings&, std::uint64_t,
                         const TTargetSearchContext&);
    int TCompressionSettings::*Colours;
  };
  const TFormat formats[] = {
      {"fit.gif", GifColourEncoder(Photo(), settings), FitGifToSize, &TCompressionSettings::GIF_colors},
      {"fit.png", PngColourEncoder(Photo(), settings), FitPngToSize, &TCompressionSettings::PNG_colors}};
  for (const TFormat& f : formats) {
    SCOPED_TRACE(f.Name);
    std::vector<std::uint64_t> sizes;
    for (int k = 0; k <= 7; ++k) sizes.push_back(f.Encode(k).size());
    const std::uint64_t target = sizes[5] - 1;  // 64 colours just too big
    const TTargetResult r = f.Fit(Photo(), settings, target, {});
    ASSERT_TRUE(r.Fit.Met);
    EXPECT_LE(r.Fit.Size(), target);
    EXPECT_EQ(r.Fit.Size(), sizes[r.Fit.Setting]);
    EXPECT_TRUE(r.Fit.Setting == 7 || sizes[r.Fit.Setting + 1] > target);
    EXPECT_EQ(r.Settings.*f.Colours, r.Fit.Setting);
    TIOParamsVals params;
    EXPECT_LE(ColourCount(ReadImage(r.Fit.Bytes, f.Name, params)),
              std::size_t(ColorCountOfIndex(r.Fit.Setting)));
  }
}

// TIF: every scheme the picture allows is tried and the smallest kept.
TEST(TifTarget, KeepsTheSmallestScheme) {
  TCompressionSettings settings;
  for (const bool blackWhite : {true, false}) {
    SCOPED_TRACE(blackWhite ? "black and white" : "colour");
    settings.TIF_bw = blackWhite;
    const TEncodeAtSetting encode = TifSchemeEncoder(Photo(), settings);
    const int last = blackWhite ? tcCcittG4 : tcPackBits;
    std::uint64_t smallest = UINT64_MAX;
    for (int scheme = tcNone; scheme <= last; ++scheme)
      smallest = std::min<std::uint64_t>(smallest, encode(scheme).size());
    const TTargetResult r = FitTifToSize(Photo(), settings, 1 << 30);
    EXPECT_TRUE(r.Fit.Met);
    EXPECT_EQ(r.Fit.Size(), smallest);
    EXPECT_EQ(r.Fit.Encodes, last);
    EXPECT_EQ(r.Settings.TIF_compression, r.Fit.Setting);
    const TTargetResult missed = FitTifToSize(Photo(), settings, 10);
    EXPECT_FALSE(missed.Fit.Met);
    EXPECT_EQ(missed.Fit.MissedBy(), smallest - 10);
  }
}

// Lossless PNG has nothing to vary: one file, reported against the target.
TEST(PngTarget, LosslessModeMakesTheOneFileAndReports) {
  TCompressionSettings settings;
  settings.Losless_PNG = true;
  const TTargetResult r = FitPngToSize(Photo(), settings, 100);
  EXPECT_EQ(r.Fit.Encodes, 1);
  EXPECT_FALSE(r.Fit.Met);
  EXPECT_EQ(r.Settings, settings);
}

// With PNG_smallest the one lossless file is the Zopfli file the pipeline
// writes, not zlib's.
TEST(PngTarget, SmallestLosslessFileIsTheZopfliOne) {
  TCompressionSettings settings;
  settings.Losless_PNG = true;
  const TTargetResult plain = FitPngToSize(Photo(), settings, 100);
  settings.PNG_smallest = true;
  const TTargetResult smallest = FitPngToSize(Photo(), settings, 100);
  EXPECT_EQ(smallest.Fit.Encodes, 1);
  EXPECT_LE(smallest.Fit.Size(), plain.Fit.Size());
  EXPECT_EQ(smallest.Fit.Bytes, RecompressPngWithZopfli(plain.Fit.Bytes));
}

// WebP (lossy) and AVIF: quality 0..100 through their own writers, with the
// other settings (effort, speed, chroma) as set.
struct TWebQualityCase {
  std::string Name;
  const char* FileName;  // the reader goes by the extension
  TEncodeAtSetting (*Encoder)(const TBitmap&, const TCompressionSettings&, const TTargetSearchContext&);
  TTargetResult (*Fit)(const TBitmap&, const TCompressionSettings&, std::uint64_t, const TTargetSearchContext&);
  int TCompressionSettings::*Quality;
};

void PrintTo(const TWebQualityCase& c, std::ostream* os) { *os << c.Name; }

class WebQualityTarget : public testing::TestWithParam<TWebQualityCase> {};

// Guards against a search that keeps a quality above the limit, stops short
// of the highest one that fits, or reports a setting other than the one whose
// bytes it kept.
TEST_P(WebQualityTarget, ChoosesTheHighestQualityThatFits) {
  const TWebQualityCase& c = GetParam();
  TCompressionSettings settings;
  settings.*c.Quality = 10;  // the palette's value is not where the search starts
  const TEncodeAtSetting encode = c.Encoder(Photo(), settings, {});
  const std::uint64_t target = (encode(30).size() + encode(80).size()) / 2;
  const TTargetResult r = c.Fit(Photo(), settings, target, {});

  ASSERT_TRUE(r.Fit.Met);
  EXPECT_LE(r.Fit.Size(), target);
  EXPECT_EQ(r.Fit.Bytes, encode(r.Fit.Setting));
  EXPECT_TRUE(r.Fit.Setting == 100 || encode(r.Fit.Setting + 1).size() > target);
  EXPECT_GE(r.Fit.Setting, 30);
  EXPECT_LE(r.Fit.Encodes, 7);
  EXPECT_EQ(r.Settings.*c.Quality, r.Fit.Setting);
  TIOParamsVals params;
  EXPECT_EQ(ReadImage(r.Fit.Bytes, c.FileName, params).Width(), Photo().Width());

  // Nothing fits: quality 0 is kept and the miss reported.
  const TTargetResult missed = c.Fit(Photo(), settings, 10, {});
  EXPECT_FALSE(missed.Fit.Met);
  EXPECT_EQ(missed.Fit.Setting, 0);
  EXPECT_EQ(missed.Fit.Bytes, encode(0));
}

INSTANTIATE_TEST_SUITE_P(
    WebFormats, WebQualityTarget,
    testing::Values(TWebQualityCase{"Webp", "fit.webp", WebpQualityEncoder, FitWebpToSize,
                                    &TCompressionSettings::WEBP_quality},
                    TWebQualityCase{"Avif", "fit.avif", AvifQualityEncoder, FitAvifToSize,
                                    &TCompressionSettings::AVIF_quality}),
    [](const auto& info) { return info.param.Name; });

// Lossless WebP has nothing to vary: one file at the palette's settings,
// reported against the target, the quality left as it was.
TEST(WebpTarget, LosslessModeMakesTheOneFileAndReports) {
  TCompressionSettings settings;
  settings.WEBP_lossless = true;
  settings.WEBP_quality = 42;
  const TTargetResult r = FitWebpToSize(Photo(), settings, 100);
  EXPECT_EQ(r.Fit.Encodes, 1);
  EXPECT_FALSE(r.Fit.Met);
  EXPECT_EQ(r.Settings, settings);
  EXPECT_EQ(r.Fit.Bytes, WebpQualityEncoder(Photo(), settings)(42));
  EXPECT_TRUE(FitWebpToSize(Photo(), settings, r.Fit.Size()).Fit.Met);
}

}  // namespace
}  // namespace plumvex
