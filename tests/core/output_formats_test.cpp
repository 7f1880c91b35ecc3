// The format table's rows against the rest of the core: every extension a
// format names has a reader, a result reads back under each of them, and
// the settings and size-limit rows a format names are its own.
#include "core/pipelines/output_formats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "core/pipelines/save_by_extension.h"
#include "core/platform/image_reader.h"
#include "core/quality/workspace_engines.h"
#include "support/fixture_exif.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TBitmap Gradient(int w, int h) {
  TBitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, RGB(std::uint8_t(x * 9), std::uint8_t(y * 13), 120));
  return b;
}

class FormatRow : public ::testing::TestWithParam<TOutputFormat> {};

TEST_P(FormatRow, EveryExtensionHasAReaderAndItsSaveWriter) {
  const TFormatDescriptor& d = FormatOf(GetParam());
  ASSERT_FALSE(d.Extensions.empty());
  EXPECT_EQ(d.Extensions.front(), d.Extension);
  for (std::string_view ext : d.Extensions) {
    EXPECT_TRUE(HasImageReader("x" + std::string(ext))) << ext;
    EXPECT_TRUE(HasImageReader("X" + Upper(ext))) << ext;
    EXPECT_EQ(FindStreamWriter("x" + std::string(ext)), d.Writer) << ext;
  }
}

// The result the pipeline writes is read back by the reader of each of the
// format's extensions, at its size.
TEST_P(FormatRow, ReadsItsOwnResultBack) {
  const TFormatDescriptor& d = FormatOf(GetParam());
  test::TScratchDir dir;
  const TBitmap picture = Gradient(24, 16);
  TWorkspaceEngines engines;
  TPipelineTarget target(dir / ("result" + std::string(d.Extension)));
  target.ReadBack = false;
  const TPipelineResult result = engines.Run(d.Format, picture, TCompressionSettings{}, target);
  ASSERT_TRUE(result.Created) << result.Error;
  for (std::string_view ext : d.Extensions) {
    const fs::path copy = dir / ("copy" + Upper(ext));
    fs::copy_file(target.File, copy, fs::copy_options::overwrite_existing);
    TIOParamsVals params;
    const TBitmap read = ReadImageFile(copy, params);
    EXPECT_EQ(read.Width(), 24) << ext;
    EXPECT_EQ(read.Height(), 16) << ext;
  }
}

TEST_P(FormatRow, SettingsAndLimitRowsAreItsOwn) {
  const TFormatDescriptor& d = FormatOf(GetParam());
  EXPECT_EQ(d.Key, Upper(d.Name));
  bool create = false, keepMetadata = false, keepAlpha = false;
  for (const TSettingsField* f : SettingsFieldsOf(d.Format)) {
    keepMetadata = keepMetadata || f->Bool == &TCompressionSettings::Keep_metadata;
    keepAlpha = keepAlpha || f->Bool == &TCompressionSettings::Keep_alpha;
    if (f->Bool == &TCompressionSettings::Keep_metadata || f->Bool == &TCompressionSettings::Keep_alpha)
      continue;
    EXPECT_EQ(f->Group, d.Key) << f->Key;
    EXPECT_TRUE(f->Key.starts_with(d.Key) || f->Key.ends_with(d.Key)) << f->Key;
    create = create || f->Bool == d.Create;
  }
  EXPECT_TRUE(create);
  EXPECT_EQ(keepMetadata, d.CarriesExif);
  EXPECT_EQ(keepAlpha, d.HoldsAlpha);
  EXPECT_EQ(TargetSizeFieldOf(d.Format).Format, d.Key);
  EXPECT_EQ(TargetSizeFieldOf(d.Format).Member, d.Target);
}

// What the row says its results carry is what a result written with the
// source's EXIF block and transparency reads back with.
TEST_P(FormatRow, CapabilitiesAreWhatItsFileKeeps) {
  const TFormatDescriptor& d = FormatOf(GetParam());
  test::TScratchDir dir;
  TBitmap picture = Gradient(24, 16);
  picture.AddAlphaPlane();
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      std::uint8_t* p = picture.AlphaRow(y) + 4 * x;
      const TColor c = picture.PixelColor(x, y);
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c), p[3] = std::uint8_t(x * 10);
    }
  TIOParamsVals source;
  source.JpegMarkers.push_back(test::ExifSegment(test::ExifBlock(1)));
  TWorkspaceEngines engines;
  TPipelineTarget target(dir / ("result" + std::string(d.Extension)));
  target.ReadBack = false;
  target.WriterParams = &source;
  ASSERT_TRUE(engines.Run(d.Format, picture, TCompressionSettings{}, target).Created);

  TIOParamsVals read;
  const TBitmap back = ReadImageFile(target.File, read);
  const bool exif = std::any_of(read.JpegMarkers.begin(), read.JpegMarkers.end(), [](const TJpegMarker& m) {
    return m.Code == 0xE1 && m.Data.size() > 4 && std::equal(m.Data.begin(), m.Data.begin() + 4, "Exif");
  });
  EXPECT_EQ(exif, d.CarriesExif);
  EXPECT_EQ(back.HasAlpha(), d.HoldsAlpha);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatRow, ::testing::ValuesIn(kOutputFormats),
                         [](const auto& info) { return std::string(FormatOf(info.param).Name); });

// Every settings row belongs to a format, or to all of them.
TEST(FormatTable, EverySettingsRowHasItsFormat) {
  std::set<std::string_view> keys{"All types"};
  for (TOutputFormat format : kOutputFormats) keys.insert(FormatOf(format).Key);
  for (const TSettingsField& f : kSettingsFields) EXPECT_TRUE(keys.count(f.Group)) << f.Key;
}

// A writer record used without a pipeline (save by extension) writes the web
// formats as a fresh settings record would; the JPEG fields keep libjpeg's
// own defaults (quality 50), which every pipeline overwrites.
TEST(FormatTable, WriterRecordDefaultsAreTheSettingsDefaults) {
  const TIOParamsVals params;
  const TCompressionSettings settings;
  EXPECT_EQ(params.WebpQuality, settings.WEBP_quality);
  EXPECT_EQ(params.WebpLossless, settings.WEBP_lossless);
  EXPECT_EQ(params.WebpMethod, settings.WEBP_effort);
  EXPECT_EQ(params.AvifQuality, settings.AVIF_quality);
  EXPECT_EQ(params.AvifSpeed, settings.AVIF_speed);
  EXPECT_EQ(params.AvifChroma444, settings.AVIF_chroma == acChroma444);
  EXPECT_EQ(params.KeepMetadata, settings.Keep_metadata);
  EXPECT_EQ(params.KeepAlpha, settings.Keep_alpha);
}

}  // namespace
}  // namespace plumvex
