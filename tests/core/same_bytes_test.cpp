// The window and the batch engine must write the same file for the same
// picture and settings: the window's temporary result is what the user saves,
// and a batch run over that picture must not give other bytes. Guards against
// the two callers of a format's pipeline drifting apart.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/batch/batch_worker.h"
#include "core/platform/image_reader.h"
#include "core/quality/workspace_engines.h"
#include "support/fixture_bmp.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::TScratchDir;

std::tm FixedClock() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 4;
  t.tm_mday = 17;
  t.tm_hour = 9;
  t.tm_min = 30;
  return t;
}

// Padded bottom-up 24-bit rows from a colour function over (x, y), y from the top.
Bytes Rows24(int w, int h, const std::function<TColor(int, int)>& colour) {
  const int stride = (w * 3 + 3) / 4 * 4;
  Bytes rows(std::size_t(stride) * std::size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = colour(x, y);
      std::uint8_t* p = &rows[std::size_t(h - 1 - y) * std::size_t(stride) + std::size_t(x) * 3];
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  return rows;
}

// The source pictures every case runs over: a smooth gradient with an odd
// width (row padding), a picture of few flat colours (exact palettes, and a
// red bottom-left pixel for transparency), and palette pictures of 8 and 1
// bits that the loading step widens to true colour.
struct TSource {
  std::string Name;
  Bytes File;
};

std::vector<TSource> Sources() {
  std::vector<TSource> sources;
  test::TBmpFixture gradient;
  gradient.Width = 37;
  gradient.Height = 23;
  gradient.Pixels = Rows24(37, 23, [](int x, int y) {
    return RGB(std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t((x * y) % 256));
  });
  sources.push_back({"gradient.bmp", test::MakeBmp(gradient)});

  test::TBmpFixture flat;
  flat.Width = 16;
  flat.Height = 12;
  flat.Pixels = Rows24(16, 12, [](int x, int y) {
    if (x < 4 && y > 8) return RGB(255, 0, 0);
    return (x / 4 + y / 3) % 2 ? RGB(20, 120, 220) : RGB(240, 240, 200);
  });
  sources.push_back({"flat.bmp", test::MakeBmp(flat)});

  test::TBmpFixture pal8;
  pal8.Width = 9;
  pal8.Height = 7;
  pal8.BitCount = 8;
  for (int i = 0; i < 6; ++i)
    pal8.Palette.push_back(RGB(std::uint8_t(i * 40), std::uint8_t(200 - i * 30), 90));
  std::vector<std::vector<int>> indices8(7, std::vector<int>(9));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) indices8[std::size_t(y)][std::size_t(x)] = (x + 2 * y) % 6;
  pal8.Pixels = test::PackBmpIndices(indices8, 8);
  sources.push_back({"pal8.bmp", test::MakeBmp(pal8)});

  test::TBmpFixture pal1;
  pal1.Width = 19;
  pal1.Height = 5;
  pal1.BitCount = 1;
  pal1.Palette = {RGB(0, 0, 0), RGB(255, 255, 255)};
  std::vector<std::vector<int>> indices1(5, std::vector<int>(19));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 19; ++x) indices1[std::size_t(y)][std::size_t(x)] = (x * y + x) % 3 == 0;
  pal1.Pixels = test::PackBmpIndices(indices1, 1);
  sources.push_back({"pal1.bmp", test::MakeBmp(pal1)});
  return sources;
}

// One output type with one set of settings.
struct TSameBytesCase {
  std::string Name;
  TOutputFormat Format;
  std::function<void(TCompressionSettings&)> Set;
};

void PrintTo(const TSameBytesCase& c, std::ostream* os) { *os << c.Name; }

// The window's path: the picture loaded as the open command loads it, the
// workspace's engines writing the temporary file.
Bytes WindowBytes(const std::filesystem::path& source, const TSameBytesCase& c,
                  const TCompressionSettings& settings, const std::filesystem::path& temp) {
  TIOParamsVals params;
  TBitmap picture = ReadImageFile(source, params);
  if (picture.BitsPerPixel() != 24) picture = ToTrueColor(picture);
  TWorkspaceEngines engines;
  TPipelineTarget target(temp);
  target.Clock = FixedClock;
  const TPipelineResult result = engines.Run(c.Format, picture, settings, target);
  EXPECT_TRUE(result.Created) << result.Error;
  return test::ReadAll(temp);
}

// The batch engine's path: the worker reading the source itself and writing
// straight to the destination.
Bytes BatchBytes(const std::filesystem::path& source, const TSameBytesCase& c,
                 const TCompressionSettings& settings, const std::filesystem::path& dest) {
  TBatchWorker worker(FixedClock);
  const TBatchFileResult result =
      worker.CompressFile(source.string(), dest.string(), c.Format, settings, TSourceGuard());
  EXPECT_TRUE(result.Ok) << result.Error;
  return test::ReadAll(dest);
}

class SameBytes : public ::testing::TestWithParam<TSameBytesCase> {};

TEST_P(SameBytes, WindowAndBatchWriteIdenticalFiles) {
  const TSameBytesCase& c = GetParam();
  TScratchDir dir;
  TCompressionSettings settings;
  c.Set(settings);
  for (const TSource& source : Sources()) {
    SCOPED_TRACE(source.Name);
    const auto path = dir / source.Name;
    test::WriteAll(path, source.File);
    const std::string ext(FormatOf(c.Format).Extension);
    const Bytes window = WindowBytes(path, c, settings, dir / ("temp" + ext));
    const Bytes batch = BatchBytes(path, c, settings, dir / ("batch" + ext));
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(window, batch);
  }
}

// One reading of a source for several output types writes what one run per
// type writes; an unreadable source fails every output with its reason.
TEST(SameBytesOneRead, SeveralTypesFromOneReadingMatchOneRunPerType) {
  TScratchDir dir;
  const TSource source = Sources().front();
  test::WriteAll(dir / source.Name, source.File);
  TCompressionSettings settings;
  std::vector<TBatchOutput> outputs;
  for (TOutputFormat format : kOutputFormats)
    outputs.push_back({format, (dir / ("once" + std::string(FormatOf(format).Extension))).string()});
  TBatchWorker worker(FixedClock);
  const auto results =
      worker.CompressSource((dir / source.Name).string(), outputs, settings, TSourceGuard());
  ASSERT_EQ(results.size(), outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    SCOPED_TRACE(outputs[i].Destination);
    EXPECT_TRUE(results[i].Ok) << results[i].Error;
    const auto single = dir / ("single" + std::string(FormatOf(outputs[i].Type).Extension));
    TBatchWorker separate(FixedClock);
    ASSERT_TRUE(separate
                    .CompressFile((dir / source.Name).string(), single.string(), outputs[i].Type,
                                  settings, TSourceGuard())
                    .Ok);
    EXPECT_EQ(test::ReadAll(outputs[i].Destination), test::ReadAll(single));
  }

  test::WriteAll(dir / "broken.bmp", {'B', 'M', 1, 2});
  const auto failed = worker.CompressSource((dir / "broken.bmp").string(), outputs, settings,
                                            TSourceGuard());
  for (const TBatchFileResult& r : failed) {
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("broken.bmp"), std::string::npos) << r.Error;
  }
}

TSameBytesCase Case(std::string name, TOutputFormat format,
                    std::function<void(TCompressionSettings&)> set) {
  return {std::move(name), format, std::move(set)};
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SameBytes,
    ::testing::Values(
        Case("JpgDefault", TOutputFormat::JPG, [](TCompressionSettings&) {}),
        Case("JpgBaselineLowQualityNoSmoothing", TOutputFormat::JPG,
             [](TCompressionSettings& s) {
               s.JPG_quality = 20;
               s.JPG_smooth = 0;
               s.Progressive_JPG = false;
             }),
        Case("Gif256", TOutputFormat::GIF, [](TCompressionSettings&) {}),
        Case("Gif16Dithered", TOutputFormat::GIF,
             [](TCompressionSettings& s) {
               s.GIF_colors = 3;
               s.GIF_differing = true;
             }),
        Case("Gif2Dithered", TOutputFormat::GIF,
             [](TCompressionSettings& s) {
               s.GIF_colors = 0;
               s.GIF_differing = true;
             }),
        Case("Gif64TransparentInterlaced", TOutputFormat::GIF,
             [](TCompressionSettings& s) {
               s.GIF_colors = 5;
               s.Transparent_GIF = true;
               s.Interlaced_GIF = true;
             }),
        Case("PngLossless", TOutputFormat::PNG, [](TCompressionSettings&) {}),
        Case("PngReduced8Dithered", TOutputFormat::PNG,
             [](TCompressionSettings& s) {
               s.Losless_PNG = false;
               s.PNG_colors = 2;
               s.PNG_differing = true;
             }),
        Case("PngReduced2", TOutputFormat::PNG,
             [](TCompressionSettings& s) {
               s.Losless_PNG = false;
               s.PNG_colors = 0;
             }),
        Case("TifBwNone", TOutputFormat::TIF, [](TCompressionSettings& s) { s.TIF_compression = tcNone; }),
        Case("TifBwPackBits", TOutputFormat::TIF, [](TCompressionSettings&) {}),
        Case("TifBwG3OneD", TOutputFormat::TIF, [](TCompressionSettings& s) { s.TIF_compression = tcCcittG3_1D; }),
        Case("TifBwG3TwoD", TOutputFormat::TIF, [](TCompressionSettings& s) { s.TIF_compression = tcCcittG3_2D; }),
        Case("TifBwG4", TOutputFormat::TIF, [](TCompressionSettings& s) { s.TIF_compression = tcCcittG4; }),
        Case("TifColourNone", TOutputFormat::TIF,
             [](TCompressionSettings& s) {
               s.TIF_bw = false;
               s.TIF_compression = tcNone;
               s.TIF_xdpi = 200;
               s.TIF_ydpi = 100;
             }),
        Case("TifColourPackBits", TOutputFormat::TIF, [](TCompressionSettings& s) { s.TIF_bw = false; })),
    [](const ::testing::TestParamInfo<TSameBytesCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace plumvex
