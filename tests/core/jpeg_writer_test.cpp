#include "core/writers/jpeg_writer.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

#include "core/platform/errors.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A smooth colour gradient with some detail, so quality and Huffman choices show.
TBitmap Gradient(int w, int h) {
  TBitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixelColor(x, y, RGB(std::uint8_t(x * 255 / (w > 1 ? w - 1 : 1)),
                                std::uint8_t(y * 255 / (h > 1 ? h - 1 : 1)),
                                std::uint8_t(((x / 4 + y / 4) % 2) ? 200 : 40)));
  return b;
}

// The settings every JPEG save of the program uses.
TIOParamsVals ProgramSettings(int quality = 75, bool progressive = false) {
  TIOParamsVals p;
  p.JpegQuality = quality;
  p.JpegSmooth = 10;
  p.JpegColorSpace = 2;
  p.JpegDctMethod = 2;
  p.JpegOptimalHuffman = true;
  p.JpegProgressive = progressive;
  return p;
}

Bytes Encode(const TBitmap& b, const TIOParamsVals& p) {
  Bytes out;
  TIOProgressContext ctx;
  EXPECT_TRUE(WriteJpegStream(out, b, p, ctx));
  return out;
}

// One marker segment of a JPEG file up to the first scan.
struct TSegment {
  int Code;
  Bytes Payload;
};

std::vector<TSegment> Segments(const Bytes& f) {
  std::vector<TSegment> out;
  EXPECT_GE(f.size(), 4u);
  EXPECT_EQ(f[0], 0xFF);
  EXPECT_EQ(f[1], 0xD8);
  std::size_t i = 2;
  while (i + 4 <= f.size() && f[i] == 0xFF) {
    const int code = f[i + 1];
    const std::size_t len = std::size_t(f[i + 2]) << 8 | f[i + 3];
    out.push_back({code, Bytes(f.begin() + long(i + 4), f.begin() + long(i + 2 + len))});
    if (code == 0xDA) break;  // entropy-coded data follows
    i += 2 + len;
  }
  return out;
}

bool HasSegment(const std::vector<TSegment>& s, int code) {
  for (const auto& seg : s)
    if (seg.Code == code) return true;
  return false;
}

struct TDecodeError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// Decodes with libjpeg itself; false when libjpeg rejects the file.
bool Decode(const Bytes& f, int& w, int& h, int& components, Bytes& rgb) {
  jpeg_decompress_struct cinfo{};
  TDecodeError err{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<TDecodeError*>(c->err)->jump, 1);
  };
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, f.data(), static_cast<unsigned long>(f.size()));
  jpeg_read_header(&cinfo, TRUE);
  components = cinfo.num_components;
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  w = int(cinfo.output_width);
  h = int(cinfo.output_height);
  rgb.assign(std::size_t(w) * h * 3, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb.data() + std::size_t(cinfo.output_scanline) * w * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Guards against swapped channels or flipped rows (the bitmap is BGR, bottom-up):
// four flat quadrants must come back in their places and colours.
TEST(JpegWriter, DecodesToTheSourcePixels) {
  const TColor quadrant[4] = {RGB(220, 30, 30), RGB(30, 220, 30), RGB(30, 30, 220),
                              RGB(240, 240, 240)};
  TBitmap src(32, 32, 24);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) src.SetPixelColor(x, y, quadrant[(y / 16) * 2 + x / 16]);
  const Bytes f = Encode(src, ProgramSettings(90));
  int w, h, comps;
  Bytes rgb;
  ASSERT_TRUE(Decode(f, w, h, comps, rgb));
  ASSERT_EQ(w, 32);
  ASSERT_EQ(h, 32);
  EXPECT_EQ(comps, 3);
  for (int q = 0; q < 4; ++q) {
    const int x = (q % 2) * 16 + 8, y = (q / 2) * 16 + 8;
    const std::uint8_t* p = rgb.data() + (std::size_t(y) * w + x) * 3;
    EXPECT_NEAR(p[0], GetRValue(quadrant[q]), 12) << "quadrant " << q;
    EXPECT_NEAR(p[1], GetGValue(quadrant[q]), 12) << "quadrant " << q;
    EXPECT_NEAR(p[2], GetBValue(quadrant[q]), 12) << "quadrant " << q;
  }
}

// A workspace save carries a JFIF APP0 with unit 1 (dpi) and 0 x 0 density, and
// no other APPn or COM segment.
TEST(JpegWriter, WorkspaceSaveHasOnlyJfifWithZeroDensity) {
  const auto segs = Segments(Encode(Gradient(16, 16), ProgramSettings()));
  ASSERT_FALSE(segs.empty());
  ASSERT_EQ(segs[0].Code, 0xE0);
  const Bytes& app0 = segs[0].Payload;
  ASSERT_GE(app0.size(), 12u);
  EXPECT_EQ(std::string(app0.begin(), app0.begin() + 5), std::string("JFIF\0", 5));
  EXPECT_EQ(app0[7], 1);                   // density unit: dots per inch
  EXPECT_EQ(app0[8] << 8 | app0[9], 0);    // X density
  EXPECT_EQ(app0[10] << 8 | app0[11], 0);  // Y density
  for (std::size_t i = 1; i < segs.size(); ++i)
    EXPECT_FALSE((segs[i].Code >= 0xE0 && segs[i].Code <= 0xEF) || segs[i].Code == 0xFE)
        << std::hex << segs[i].Code;
}

// DpiX/DpiY reach the JFIF densities (the batch path carries a source's dpi).
TEST(JpegWriter, WritesResolutionAsJfifDensity) {
  TIOParamsVals p = ProgramSettings();
  p.DpiX = 300;
  p.DpiY = 150;
  const auto segs = Segments(Encode(Gradient(8, 8), p));
  const Bytes& app0 = segs.at(0).Payload;
  EXPECT_EQ(app0[8] << 8 | app0[9], 300);
  EXPECT_EQ(app0[10] << 8 | app0[11], 150);
}

// The progressive check box must switch between a baseline (SOF0) and a
// progressive (SOF2) file.
TEST(JpegWriter, ProgressiveFlagChoosesSofType) {
  const auto baseline = Segments(Encode(Gradient(16, 16), ProgramSettings(75, false)));
  const auto progressive = Segments(Encode(Gradient(16, 16), ProgramSettings(75, true)));
  EXPECT_TRUE(HasSegment(baseline, 0xC0));
  EXPECT_FALSE(HasSegment(baseline, 0xC2));
  EXPECT_TRUE(HasSegment(progressive, 0xC2));
  EXPECT_FALSE(HasSegment(progressive, 0xC0));
}

// Optimised Huffman tables must actually be requested: they make the same
// picture smaller than the standard tables.
TEST(JpegWriter, OptimalHuffmanMakesSmallerFile) {
  const TBitmap b = Gradient(64, 64);
  TIOParamsVals p = ProgramSettings();
  const std::size_t optimised = Encode(b, p).size();
  p.JpegOptimalHuffman = false;
  const std::size_t standard = Encode(b, p).size();
  EXPECT_LT(optimised, standard);
}

// Quality reaches the quantisation tables: size grows with quality, and
// force_baseline keeps 8-bit tables (1..255) even at quality 1.
TEST(JpegWriter, QualityGrowsSizeAndKeepsBaselineTables) {
  const TBitmap b = Gradient(64, 64);
  std::size_t previous = 0;
  for (int q : {1, 25, 50, 75, 100}) {
    const Bytes f = Encode(b, ProgramSettings(q));
    EXPECT_GT(f.size(), previous) << "quality " << q;
    previous = f.size();
    for (const auto& seg : Segments(f)) {
      if (seg.Code != 0xDB) continue;
      for (std::size_t i = 0; i < seg.Payload.size(); i += 65) {
        EXPECT_EQ(seg.Payload[i] >> 4, 0) << "16-bit table at quality " << q;
        for (int k = 1; k <= 64; ++k) EXPECT_GE(seg.Payload[i + k], 1);
      }
    }
  }
}

// Markers are written after the JFIF header in list order, byte for byte.
TEST(JpegWriter, WritesMarkersInListOrder) {
  TIOParamsVals p = ProgramSettings();
  const Bytes exif{'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42};
  const Bytes comment{'h', 'e', 'l', 'l', 'o'};
  p.JpegMarkers = {{0xE1, exif}, {0xFE, comment}};
  const auto segs = Segments(Encode(Gradient(8, 8), p));
  ASSERT_GE(segs.size(), 3u);
  EXPECT_EQ(segs[0].Code, 0xE0);
  EXPECT_EQ(segs[1].Code, 0xE1);
  EXPECT_EQ(segs[1].Payload, exif);
  EXPECT_EQ(segs[2].Code, 0xFE);
  EXPECT_EQ(segs[2].Payload, comment);
}

// A 1-bit picture goes through a 24-bit copy: three colour components, black
// and white where the source had them.
TEST(JpegWriter, ExpandsOneBitPictures) {
  TBitmap b(16, 8, 1);
  b.Palette() = {kBlack, kWhite};
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) b.SetPixelIndex(x, y, 1);
  const Bytes f = Encode(b, ProgramSettings(95));
  int w, h, comps;
  Bytes rgb;
  ASSERT_TRUE(Decode(f, w, h, comps, rgb));
  EXPECT_EQ(comps, 3);
  EXPECT_LT(rgb[(4 * 16 + 1) * 3], 40);    // left half black
  EXPECT_GT(rgb[(4 * 16 + 14) * 3], 215);  // right half white
}

struct ProgressCase {
  int Height;
  std::vector<int> Reports;
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const ProgressCase& c, std::ostream* os) {
  *os << "Height=" << ::testing::PrintToString(c.Height) << " Reports=" << ::testing::PrintToString(c.Reports);
}

class JpegProgress : public ::testing::TestWithParam<ProgressCase> {};

// Percent = trunc(rows * (100.0 / height)): 3 rows end at 100, 9 rows at 99.
TEST_P(JpegProgress, ReportsTruncatedPercentPerRow) {
  std::vector<int> seen;
  TIOProgressContext ctx;
  ctx.OnProgress = [&](int percent) { seen.push_back(percent); };
  Bytes out;
  ASSERT_TRUE(WriteJpegStream(out, Gradient(4, GetParam().Height), ProgramSettings(), ctx));
  EXPECT_EQ(seen, GetParam().Reports);
}
INSTANTIATE_TEST_SUITE_P(Heights, JpegProgress,
                         ::testing::Values(ProgressCase{3, {33, 66, 100}},
                                           ProgressCase{9, {11, 22, 33, 44, 55, 66, 77, 88, 99}}));

// Aborting from the progress handler stops after the current row and yields no
// bytes, never a truncated stream that looks like a result.
TEST(JpegWriter, AbortStopsAfterCurrentRowWithoutBytes) {
  TIOProgressContext ctx;
  int calls = 0;
  ctx.OnProgress = [&](int) {
    if (++calls == 2) ctx.Aborting = true;
  };
  Bytes out{1, 2, 3};
  EXPECT_FALSE(WriteJpegStream(out, Gradient(4, 10), ProgramSettings(), ctx));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(out, (Bytes{1, 2, 3}));
}

struct ErrorCase {
  const char* Name;
  int Width, Height, ColorSpace;
};
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.Name; }

class JpegErrors : public ::testing::TestWithParam<ErrorCase> {};

// A libjpeg error must count as a failure (exception + Aborting), with no
// partial bytes left behind, instead of a truncated file shown as success.
TEST_P(JpegErrors, LibraryErrorFailsTheWrite) {
  const auto c = GetParam();
  TIOParamsVals p = ProgramSettings();
  p.JpegColorSpace = c.ColorSpace;
  TIOProgressContext ctx;
  Bytes out;
  EXPECT_THROW(WriteJpegStream(out, TBitmap(c.Width, c.Height, 24), p, ctx), EInvalidGraphic);
  EXPECT_TRUE(ctx.Aborting);
  EXPECT_TRUE(out.empty());
}
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegErrors,
    ::testing::Values(ErrorCase{"ZeroWidth", 0, 4, 2}, ErrorCase{"TooWide", 70000, 1, 2},
                      ErrorCase{"CmykFromRgb", 8, 8, 3}),
    [](const auto& info) { return std::string(info.param.Name); });

// A marker longer than a JPEG segment can hold is a libjpeg error mid-write
// (after the headers went out): still a failure, not a short file.
TEST(JpegWriter, OversizedMarkerFailsMidWrite) {
  TIOParamsVals p = ProgramSettings();
  p.JpegMarkers = {{0xFE, Bytes(70000, 'x')}};
  TIOProgressContext ctx;
  Bytes out;
  EXPECT_THROW(WriteJpegStream(out, Gradient(8, 8), p, ctx), EInvalidGraphic);
  EXPECT_TRUE(ctx.Aborting);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace plumvex
