// Transparency: the readers keep a source's straight colour and alpha beside
// the picture composited over the background, the edits move and resample
// that alpha plane with the pixels, and lossless PNG, WebP and AVIF results
// keep it while JPG, GIF and TIF (and every type with Keep_alpha off) are
// written from the composited picture exactly as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <png.h>
#include <string>
#include <vector>

#include "core/edit/resample.h"
#include "core/pipelines/output_formats.h"
#include "core/pipelines/save_by_extension.h"
#include "core/platform/flip_rotate.h"
#include "core/platform/image_reader.h"
#include "support/fixture_bmp.h"
#include "support/fixture_colour.h"
#include "support/fixture_heif.h"
#include "support/fixture_png.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint8_t Over(int value, int alpha, int background) {
  return std::uint8_t((value * alpha + background * (255 - alpha) + 127) / 255);
}

// Writes the composite of the alpha plane over white into the 24-bit rows, as
// the readers do.
void CompositeOverWhite(TBitmap& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const std::uint8_t* k = b.AlphaRow(y) + 4 * x;
      std::uint8_t* p = b.Row(y) + 3 * x;
      for (int c = 0; c < 3; ++c) p[c] = Over(k[c], k[3], 255);
    }
}

// A logo with a soft edge: a disc, opaque in the middle, whose alpha falls to
// 0 over its outer quarter. Visible colour runs red along x and blue along y
// with no green at all; the fully transparent corners hold pure green, which
// nobody sees and which must never bleed into the visible edge.
TBitmap MakeSoftLogo(int width, int height) {
  TBitmap b(width, height, 24);
  b.AddAlphaPlane();
  const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
  const double radius = std::min(width, height) / 2.0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double r = std::hypot(x - cx, y - cy) / radius;
      const int a = int(std::clamp((1.0 - r) * 4.0 * 255.0, 0.0, 255.0));
      std::uint8_t* k = b.AlphaRow(y) + 4 * x;
      if (a == 0) {
        k[0] = 0, k[1] = 255, k[2] = 0, k[3] = 0;
      } else {
        k[0] = std::uint8_t(60 + 150 * y / height);
        k[1] = 0;
        k[2] = std::uint8_t(40 + 200 * x / width);
        k[3] = std::uint8_t(a);
      }
    }
  CompositeOverWhite(b);
  return b;
}

// How far the composite of `b`'s alpha plane over white is from its 24-bit
// rows, at worst and on average per sample: 0 when both show one picture.
struct TMismatch {
  int Worst = 0;
  double Mean = 0;
};
TMismatch CompositeMismatch(const TBitmap& b) {
  TMismatch m;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const std::uint8_t* k = b.AlphaRow(y) + 4 * x;
      const std::uint8_t* p = b.Row(y) + 3 * x;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(int(Over(k[c], k[3], 255)) - int(p[c]));
        m.Worst = std::max(m.Worst, d);
        m.Mean += d;
      }
    }
  m.Mean /= 3.0 * b.Width() * b.Height();
  return m;
}

double MeanAlphaDifference(const TBitmap& a, const TBitmap& b) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) sum += std::abs(int(a.AlphaRow(y)[4 * x + 3]) - int(b.AlphaRow(y)[4 * x + 3]));
  return sum / (double(a.Width()) * a.Height());
}

// Pixels whose colour differs although both are visible (alpha above 0).
int VisibleColourMismatches(const TBitmap& a, const TBitmap& b) {
  int count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const std::uint8_t* p = a.AlphaRow(y) + 4 * x;
      const std::uint8_t* q = b.AlphaRow(y) + 4 * x;
      if (p[3] != 0 && q[3] != 0 && (p[0] != q[0] || p[1] != q[1] || p[2] != q[2])) ++count;
    }
  return count;
}

// The same picture without its alpha plane: what a source without alpha, or
// every reader before transparency was kept, handed on.
TBitmap WithoutAlpha(TBitmap b) {
  b.RemoveAlphaPlane();
  return b;
}

// ---- Readers ----------------------------------------------------------------

struct TReaderCase {
  std::string Name;
  std::string FileName;
  std::function<Bytes(const TBitmap& logo)> Make;
};

void PrintTo(const TReaderCase& c, std::ostream* os) { *os << c.Name; }

Bytes RgbaPng(const TBitmap& logo) {
  test::TPngFixture f;
  f.Width = logo.Width();
  f.Height = logo.Height();
  f.ColorType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (int y = 0; y < logo.Height(); ++y)
    for (int x = 0; x < logo.Width(); ++x) {
      const std::uint8_t* k = logo.AlphaRow(y) + 4 * x;
      f.Samples.insert(f.Samples.end(), {k[2], k[1], k[0], k[3]});
    }
  return test::MakePng(f);
}

// Top-down 32-bit true colour with 8 alpha bits (descriptor 0x28).
Bytes Tga32(const TBitmap& logo) {
  Bytes out(18, 0);
  out[2] = 2;
  out[12] = std::uint8_t(logo.Width()), out[13] = std::uint8_t(logo.Width() >> 8);
  out[14] = std::uint8_t(logo.Height()), out[15] = std::uint8_t(logo.Height() >> 8);
  out[16] = 32;
  out[17] = 0x28;
  for (int y = 0; y < logo.Height(); ++y) out.insert(out.end(), logo.AlphaRow(y), logo.AlphaRow(y) + 4 * logo.Width());
  return out;
}

// A V5 header with bit fields, the alpha mask in the top byte (as image
// editors write a 32-bit BMP with transparency).
Bytes BmpV5(const TBitmap& logo) {
  test::TBmpFixture f;
  f.InfoSize = 124;
  f.Width = logo.Width();
  f.Height = -logo.Height();
  f.BitCount = 32;
  f.Compression = 3;
  f.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  for (int y = 0; y < logo.Height(); ++y) f.Pixels.insert(f.Pixels.end(), logo.AlphaRow(y), logo.AlphaRow(y) + 4 * logo.Width());
  return test::MakeBmp(f);
}

// A lossless JPEG XL file with an alpha channel.
Bytes JxlLosslessWithAlpha(const TBitmap& logo) {
  TIOParamsVals params;
  params.JxlLossless = true;
  params.KeepAlpha = true;
  TIOProgressContext context;
  Bytes bytes;
  EXPECT_TRUE(FindStreamWriter("logo.jxl")(bytes, logo, params, context));
  return bytes;
}

const TReaderCase kReaderCases[] = {
    {"PngRgba", "logo.png", RgbaPng},
    {"JxlLossless", "logo.jxl", JxlLosslessWithAlpha},
    {"Tga32", "logo.tga", Tga32},
    {"BmpV5AlphaMask", "logo.bmp", BmpV5},
};

class ReaderKeepsAlpha : public ::testing::TestWithParam<TReaderCase> {};

// The reader hands over the straight samples exactly, and the 24-bit rows
// stay the picture over the background that every other consumer sees.
TEST_P(ReaderKeepsAlpha, StraightSamplesBesideTheCompositedRows) {
  const TBitmap logo = MakeSoftLogo(29, 21);
  TIOParamsVals params;
  const TBitmap read = ReadImage(GetParam().Make(logo), GetParam().FileName, params);
  ASSERT_TRUE(read.HasAlpha());
  EXPECT_EQ(read, logo);
}

INSTANTIATE_TEST_SUITE_P(Formats, ReaderKeepsAlpha, ::testing::ValuesIn(kReaderCases),
                         [](const auto& info) { return info.param.Name; });

// A HEIF with an alpha image (as phones and editors write cut-outs) keeps its
// alpha like the lossless formats, whether its colours are stored straight or
// premultiplied by alpha; HEVC moves samples a little, so the plane is
// compared within a tolerance, and the rows must still be its composite.
class HeifAlpha : public ::testing::TestWithParam<bool> {};

TEST_P(HeifAlpha, KeepsTheStraightColoursAndAlpha) {
  const TBitmap logo = MakeSoftLogo(64, 48);
  test::THeifFixture f;
  f.Picture = logo;
  f.Quality = 100;
  f.PremultipliedAlpha = GetParam();
  TIOParamsVals params;
  const TBitmap read = ReadImage(test::MakeHeif(f), "logo.heic", params);
  ASSERT_TRUE(read.HasAlpha());
  EXPECT_LT(MeanAlphaDifference(read, logo), 2.0);
  EXPECT_LE(CompositeMismatch(read).Worst, 1);
  // Premultiplied colours taken as straight darken the soft edge by tens of
  // levels there; divided back they show as the logo does.
  EXPECT_LT(test::MeanDifference(WithoutAlpha(read), WithoutAlpha(logo)), 2.0);
}
INSTANTIATE_TEST_SUITE_P(Storage, HeifAlpha, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Premultiplied" : "Straight"; });

// A palette PNG whose tRNS makes one entry half transparent keeps the alpha;
// one whose tRNS entry no pixel uses is opaque and carries no plane.
TEST(ReaderAlpha, PaletteTransparencyOnlyWhereAPixelUsesIt) {
  test::TPngFixture f;
  f.Width = 3;
  f.Height = 1;
  f.ColorType = PNG_COLOR_TYPE_PALETTE;
  f.Palette = {RGB(200, 0, 0), RGB(0, 0, 200)};
  f.PaletteAlpha = {128};
  f.Samples = {0, 1, 1};
  TIOParamsVals params;
  const TBitmap half = ReadImage(test::MakePng(f), "p.png", params);
  ASSERT_TRUE(half.HasAlpha());
  EXPECT_EQ(half.AlphaRow(0)[3], 128);
  EXPECT_EQ(half.AlphaRow(0)[2], 200);
  EXPECT_EQ(half.PixelColor(0, 0), RGB(Over(200, 128, 255), Over(0, 128, 255), Over(0, 128, 255)));
  f.Samples = {1, 1, 1};
  EXPECT_FALSE(ReadImage(test::MakePng(f), "p.png", params).HasAlpha());
}

// Many writers leave the fourth byte of 32-bit pixels zero even with an
// alpha mask: such a picture is read opaque, as it always was.
TEST(ReaderAlpha, BmpWithAllAlphaZeroStaysOpaque) {
  TBitmap logo = MakeSoftLogo(9, 7);
  for (int y = 0; y < logo.Height(); ++y)
    for (int x = 0; x < logo.Width(); ++x) logo.AlphaRow(y)[4 * x + 3] = 0;
  TIOParamsVals params;
  const TBitmap read = ReadImage(BmpV5(logo), "z.bmp", params);
  EXPECT_FALSE(read.HasAlpha());
  EXPECT_EQ(read.PixelColor(4, 3), RGB(logo.AlphaRow(3)[4 * 4 + 2], logo.AlphaRow(3)[4 * 4 + 1], logo.AlphaRow(3)[4 * 4]));
}

// ---- Edits ------------------------------------------------------------------

struct TEditCase {
  std::string Name;
  std::function<TBitmap(const TBitmap&)> Apply;
  // Allowed composite mismatch, at worst and on average. Moving pixels is
  // exact; resampling the composite and the premultiplied plane rounds and
  // clamps the filter's overshoot differently at the rim, by a few levels
  // (a plane off by one pixel is off by tens of levels there).
  int Worst;
  double Mean;
};

void PrintTo(const TEditCase& c, std::ostream* os) { *os << c.Name; }

const TEditCase kEditCases[] = {
    {"MirrorHorizontal", [](const TBitmap& b) { return FlipHorizontal(b); }, 0, 0.0},
    {"MirrorVertical", [](const TBitmap& b) { return FlipVertical(b); }, 0, 0.0},
    {"TurnLeft", [](const TBitmap& b) { return TurnQuarterCounterClockwise(b); }, 0, 0.0},
    {"TurnRight", [](const TBitmap& b) { return TurnQuarterClockwise(b); }, 0, 0.0},
    {"StretchLarger", [](const TBitmap& b) { return StretchPlain(b, 50, 31); }, 0, 0.0},
    {"LanczosSmaller", [](const TBitmap& b) { return ResampleLanczos3(b, 17, 12); }, 10, 0.6},
    {"LanczosLarger", [](const TBitmap& b) { return ResampleLanczos3(b, 61, 40); }, 10, 0.6},
};

class EditKeepsAlpha : public ::testing::TestWithParam<TEditCase> {};

// The edited alpha plane still lies under the edited pixels: composited over
// the background it gives the edited 24-bit picture. The logo's colour runs
// differently along x and y, so a plane left unturned or unmirrored shows.
TEST_P(EditKeepsAlpha, AlphaStaysAlignedWithThePixels) {
  const TBitmap logo = MakeSoftLogo(33, 23);
  const TBitmap edited = GetParam().Apply(logo);
  ASSERT_TRUE(edited.HasAlpha());
  const TMismatch m = CompositeMismatch(edited);
  EXPECT_LE(m.Worst, GetParam().Worst);
  EXPECT_LE(m.Mean, GetParam().Mean);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditKeepsAlpha, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return info.param.Name; });

// Resampling weighs colour by alpha: the green of the invisible corners never
// tints the visible rim, which an unweighted filter would do.
TEST(EditAlpha, ResamplingKeepsInvisibleColourOut) {
  const TBitmap logo = MakeSoftLogo(40, 40);
  for (const TBitmap& resized : {ResampleLanczos3(logo, 13, 13), ResampleLanczos3(logo, 90, 90)}) {
    int worstGreen = 0;
    for (int y = 0; y < resized.Height(); ++y)
      for (int x = 0; x < resized.Width(); ++x) {
        const std::uint8_t* k = resized.AlphaRow(y) + 4 * x;
        if (k[3] >= 16) worstGreen = std::max(worstGreen, int(k[1]));
      }
    EXPECT_LE(worstGreen, 6) << resized.Width() << " pixels wide";
  }
}

// ---- Results ----------------------------------------------------------------

TPipelineResult RunType(TOutputFormat format, const TBitmap& picture, const TCompressionSettings& s,
                    const std::filesystem::path& file) {
  TPGImage work;
  TPipelineTarget target(file);
  target.Clock = [] {
    std::tm t{};
    t.tm_year = 120;
    t.tm_mday = 1;
    return t;
  };
  return FormatOf(format).Run(picture, s, work, target, {});
}

struct TRoundTripCase {
  std::string Name;
  TOutputFormat Format;
  void (*Configure)(TCompressionSettings&);
  double MaxMeanAlphaDifference;  // 0: exact
  bool VisibleColoursExact;
};

void PrintTo(const TRoundTripCase& c, std::ostream* os) { *os << c.Name; }

const TRoundTripCase kRoundTripCases[] = {
    {"PngLossless", TOutputFormat::PNG, [](TCompressionSettings&) {}, 0.0, true},
    {"WebpLossless", TOutputFormat::WEBP, [](TCompressionSettings& s) { s.WEBP_lossless = true; }, 0.0, true},
    {"WebpLossy", TOutputFormat::WEBP, [](TCompressionSettings&) {}, 1.0, false},
    {"Avif", TOutputFormat::AVIF, [](TCompressionSettings&) {}, 1.0, false},
    {"JxlLossless", TOutputFormat::JXL, [](TCompressionSettings& s) { s.JXL_lossless = true; }, 0.0, true},
    // libjxl codes a lossy file's alpha lossily too, at the colour's distance.
    {"JxlLossy", TOutputFormat::JXL, [](TCompressionSettings&) {}, 2.0, false},
};

class ResultKeepsAlpha : public ::testing::TestWithParam<TRoundTripCase> {};

// The file written from a soft-edged logo reads back with its alpha (exact
// for the lossless types, where every visible colour is exact too), and the
// window's read-back shows the composited picture like the source.
TEST_P(ResultKeepsAlpha, SoftEdgedLogoRoundTrip) {
  const TRoundTripCase& c = GetParam();
  test::TScratchDir dir;
  const TBitmap logo = MakeSoftLogo(45, 31);
  TCompressionSettings s;
  c.Configure(s);
  const auto file = dir / ("logo" + std::string(FormatOf(c.Format).Extension));
  const TPipelineResult r = RunType(c.Format, logo, s, file);
  ASSERT_TRUE(r.Created) << r.Error;
  ASSERT_TRUE(r.ReadBack.HasAlpha());
  ASSERT_EQ(r.ReadBack.Width(), 45);
  EXPECT_LE(MeanAlphaDifference(r.ReadBack, logo), c.MaxMeanAlphaDifference);
  if (c.VisibleColoursExact) {
    EXPECT_EQ(VisibleColourMismatches(r.ReadBack, logo), 0);
    EXPECT_EQ(WithoutAlpha(r.ReadBack), WithoutAlpha(logo));
  }
}

INSTANTIATE_TEST_SUITE_P(Types, ResultKeepsAlpha, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return info.param.Name; });

struct TCompositedCase {
  std::string Name;
  TOutputFormat Format;
  void (*Configure)(TCompressionSettings&);
};

void PrintTo(const TCompositedCase& c, std::ostream* os) { *os << c.Name; }

const TCompositedCase kCompositedCases[] = {
    {"Jpg", TOutputFormat::JPG, [](TCompressionSettings&) {}},
    {"TransparentGif", TOutputFormat::GIF, [](TCompressionSettings& s) { s.Transparent_GIF = true; }},
    {"TifColour", TOutputFormat::TIF, [](TCompressionSettings& s) { s.TIF_bw = false; }},
    {"PngReduced", TOutputFormat::PNG, [](TCompressionSettings& s) { s.Losless_PNG = false; }},
    {"PngLosslessKeepOff", TOutputFormat::PNG, [](TCompressionSettings& s) { s.Keep_alpha = false; }},
    {"WebpLosslessKeepOff", TOutputFormat::WEBP,
     [](TCompressionSettings& s) { s.WEBP_lossless = true, s.Keep_alpha = false; }},
    {"WebpLossyKeepOff", TOutputFormat::WEBP, [](TCompressionSettings& s) { s.Keep_alpha = false; }},
    {"AvifKeepOff", TOutputFormat::AVIF, [](TCompressionSettings& s) { s.Keep_alpha = false; }},
    {"JxlKeepOff", TOutputFormat::JXL, [](TCompressionSettings& s) { s.Keep_alpha = false; }},
};

class ResultComposited : public ::testing::TestWithParam<TCompositedCase> {};

// Types that hold no transparency, the reduced PNG, and every type with
// "Keep transparency" off write the very bytes they wrote before alpha was
// kept: those of the picture composited over the background.
TEST_P(ResultComposited, SameBytesAsTheCompositedPicture) {
  const TCompositedCase& c = GetParam();
  test::TScratchDir dir;
  const TBitmap logo = MakeSoftLogo(40, 26);
  TCompressionSettings s;
  c.Configure(s);
  const std::string extension(FormatOf(c.Format).Extension);
  const TPipelineResult withAlpha = RunType(c.Format, logo, s, dir / ("a" + extension));
  const TPipelineResult composited = RunType(c.Format, WithoutAlpha(logo), s, dir / ("b" + extension));
  ASSERT_TRUE(withAlpha.Created) << withAlpha.Error;
  ASSERT_TRUE(composited.Created) << composited.Error;
  EXPECT_EQ(test::ReadAll(dir / ("a" + extension)), test::ReadAll(dir / ("b" + extension)));
  // The view must not show the source's alpha; a GIF with its own
  // transparent colour reads back with that one as alpha.
  EXPECT_EQ(withAlpha.ReadBack.HasAlpha(), c.Format == TOutputFormat::GIF && s.Transparent_GIF);
  EXPECT_FALSE(withAlpha.ReadBackIsPicture);
}

INSTANTIATE_TEST_SUITE_P(Types, ResultComposited, ::testing::ValuesIn(kCompositedCases),
                         [](const auto& info) { return info.param.Name; });

// The lossless PNG with alpha is 8-bit RGBA (colour type 6) with the Paeth
// filter, and the picture without alpha still gives 8-bit RGB.
TEST(ResultAlpha, LosslessPngColourTypeFollowsThePicture) {
  test::TScratchDir dir;
  const TBitmap logo = MakeSoftLogo(20, 10);
  ASSERT_TRUE(RunType(TOutputFormat::PNG, logo, {}, dir / "a.png").Created);
  ASSERT_TRUE(RunType(TOutputFormat::PNG, WithoutAlpha(logo), {}, dir / "b.png").Created);
  const Bytes rgba = test::ReadAll(dir / "a.png"), rgb = test::ReadAll(dir / "b.png");
  ASSERT_GT(rgba.size(), 26u);
  ASSERT_GT(rgb.size(), 26u);
  EXPECT_EQ(rgba[24], 8);
  EXPECT_EQ(rgba[25], PNG_COLOR_TYPE_RGB_ALPHA);
  EXPECT_EQ(rgb[25], PNG_COLOR_TYPE_RGB);
}

}  // namespace
}  // namespace plumvex
