// ReadImage / ReadImageFile dispatch: choice of decoder by extension, and the
// errors every caller relies on (unknown type, empty file, wrong content,
// missing file), each naming the file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "support/fixture_bmp.h"
#include "support/fixture_gif.h"
#include "support/fixture_jpeg.h"
#include "support/fixture_png.h"
#include "support/fixture_tiff.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

// A 1 x 1 greyscale PNG (colour type 0) whose one sample is 255, so it reads back as white.
std::vector<std::uint8_t> TinyPng() {
  test::TPngFixture f;
  f.Width = f.Height = 1;
  f.ColorType = 0;
  f.Samples = {255};
  return test::MakePng(f);
}

// Returns the message of an EInvalidGraphic, or "no error" if the read returns; any other
// exception escapes and fails the test.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const EInvalidGraphic& e) {
    return e.what();
  }
  return "no error";
}

TEST(ImageReader, KnowsRegisteredExtensionsCaseInsensitively) {
  for (const char* name : {"a.jpg", "b.JPEG", "c.Jpe", "d.png", "e.TIF", "f.tiff", "g.gif",
                           "h.bmp", "i.DIB", "j.rle", "k.pbm", "l.pgm", "m.ppm", "n.pxm",
                           "dir.with.dots/o.PNG", "p.pcx", "q.ICO", "r.cur", "s.tga",
                           "t.targa", "u.vda", "v.icb", "w.vst", "x.pix", "y.avi",
                           "z.WMF", "aa.emf"})
    EXPECT_TRUE(HasImageReader(name)) << name;
  // "c." has an empty extension, "png" has no dot, "dir.png/file" has its dot in the folder, and
  // "d.jpgx" only begins with a known extension.
  for (const char* name : {"a.xyz", "b", "c.", "png", "dir.png/file", "d.jpgx"})
    EXPECT_FALSE(HasImageReader(name)) << name;
}

TEST(ImageReader, UnknownExtensionIsUnsupported) {
  TIOParamsVals params;
  // The bytes are a valid PNG, so the refusal comes from the extension alone.
  const std::string e = ErrorOf([&] { ReadImage(TinyPng(), "pic.xyz", params); });
  EXPECT_NE(e.find("Unsupported file type"), std::string::npos) << e;
  EXPECT_NE(e.find("pic.xyz"), std::string::npos) << e;
}

TEST(ImageReader, EmptyDataIsRefused) {
  TIOParamsVals params;
  // An empty buffer is refused as "empty file" even under a known extension.
  const std::string e = ErrorOf([&] { ReadImage({}, "empty.png", params); });
  EXPECT_NE(e.find("empty.png"), std::string::npos) << e;
  EXPECT_NE(e.find("empty file"), std::string::npos) << e;
}

class WrongContent : public ::testing::TestWithParam<std::string> {};

// PNG bytes under another format's extension must be refused by the magic
// check, not decoded as garbage.
TEST_P(WrongContent, PngBytesUnderOtherExtensionAreRefused) {
  TIOParamsVals params;
  const std::string name = GetParam();
  // TinyPng holds PNG bytes; every listed extension belongs to another format, so each reader must
  // reject the content and name the file.
  const std::string e = ErrorOf([&] { ReadImage(TinyPng(), name, params); });
  EXPECT_NE(e.find(name), std::string::npos) << e;
  EXPECT_NE(e.find("not a"), std::string::npos) << e;
}

// PNG-family names are left out, as their readers would decode these bytes.
INSTANTIATE_TEST_SUITE_P(Formats, WrongContent,
                         ::testing::Values("p.jpg", "p.tif", "p.gif", "p.bmp", "p.ppm", "p.pcx",
                                           "p.tga", "p.ico", "p.cur", "p.avi", "p.wmf", "p.emf"));

TEST(ImageReader, FileIsReadFromDisk) {
  test::TScratchDir dir;
  // The upper-case extension on disk must still find the PNG reader.
  test::WriteAll(dir / "one.PNG", TinyPng());
  TIOParamsVals params;
  const TBitmap bmp = ReadImageFile(dir / "one.PNG", params);
  EXPECT_EQ(bmp.PixelColor(0, 0), kWhite);
}

TEST(ImageReader, MissingAndEmptyFilesAreRefusedWithReason) {
  test::TScratchDir dir;
  TIOParamsVals params;
  const std::string missing = ErrorOf([&] { ReadImageFile(dir / "missing.png", params); });
  EXPECT_NE(missing.find("missing.png"), std::string::npos) << missing;
  // The reason comes from the system's "No such file" text, not just the name.
  EXPECT_NE(missing.find("No such file"), std::string::npos) << missing;

  // A file of zero bytes on disk gets the same "empty file" refusal as empty data.
  test::WriteAll(dir / "zero.bmp", {});
  const std::string zero = ErrorOf([&] { ReadImageFile(dir / "zero.bmp", params); });
  EXPECT_NE(zero.find("zero.bmp"), std::string::npos) << zero;
  EXPECT_NE(zero.find("empty file"), std::string::npos) << zero;

  const std::string folder = ErrorOf([&] {
    // A folder with an image extension exists but cannot be read as a file; only the name in the
    // message is checked.
    std::filesystem::create_directory(dir / "folder.png");
    ReadImageFile(dir / "folder.png", params);
  });
  EXPECT_NE(folder.find("folder.png"), std::string::npos) << folder;
}

// One 8 x 40 picture per format, for the progress check.
struct TProgressCase {
  const char* FileName;
  std::function<std::vector<std::uint8_t>()> Make;
};
// Prints a case by its name, so that its test name reads the same in every run.
void PrintTo(const TProgressCase& c, std::ostream* os) { *os << c.FileName; }


// 8 x 40 pixels give forty rows, enough for a reader to report several steps before 100.
std::vector<TProgressCase> ProgressCases() {
  constexpr int kW = 8, kH = 40;
  return {
      {"p.jpg", [] {
         test::TJpegFixture f;
         // 8 * 40 * 3 = 960 samples, all 90.
         f.Width = kW, f.Height = kH, f.Samples.assign(kW * kH * 3, 90);
         return test::MakeJpeg(f);
       }},
      {"p.png", [] {
         test::TPngFixture f;
         // Interlaced, so the passes over the rows must still report percentages that only rise.
         f.Width = kW, f.Height = kH, f.Interlaced = true, f.Samples.assign(kW * kH * 3, 7);
         return test::MakePng(f);
       }},
      {"p.tif", [] {
         test::TTiffFixture f;
         // Forty rows of 24 bytes each, three per pixel.
         f.Width = kW, f.Height = kH, f.Rows.assign(kH, std::vector<std::uint8_t>(kW * 3, 5));
         return test::MakeTiff(f);
       }},
      {"p.gif", [] {
         // Palette is black and white; one frame covers the whole 8 x 40 screen, with every index
         // 1.
         return test::MakeGif({kW, kH, {kBlack, kWhite}, {{0, 0, kW, kH, false, -1,
                                                           std::vector<std::uint8_t>(kW * kH, 1)}}});
       }},
      {"p.bmp", [] {
         test::TBmpFixture f;
         f.Width = kW, f.Height = kH, f.Pixels.assign(kW * kH * 3, 1);
         return test::MakeBmp(f);
       }},
      {"p.ppm", [] {
         // The header gives width 8, height 40 and maximum 255, followed by 960 bytes of 'x'.
         std::string s = "P6 8 40 255\n" + std::string(kW * kH * 3, 'x');
         return std::vector<std::uint8_t>(s.begin(), s.end());
       }},
  };
}

class ReaderProgress : public ::testing::TestWithParam<TProgressCase> {};

// Every reader reports rising percentages that end at 100.
TEST_P(ReaderProgress, RisesToHundred) {
  std::vector<int> seen;
  TReadOptions options;
  options.OnProgress = [&](int p) { seen.push_back(p); };
  TIOParamsVals params;
  ReadImage(GetParam().Make(), GetParam().FileName, params, options);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 100);
  // Strictly rising: a percentage reported twice in a row fails.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

INSTANTIATE_TEST_SUITE_P(Formats, ReaderProgress, ::testing::ValuesIn(ProgressCases()),
                         [](const auto& info) {
                           std::string name = info.param.FileName;
                           // Names each instance by the text after the first dot, so "p.jpg"
                           // becomes "jpg".
                           return name.substr(name.find('.') + 1);
                         });

}  // namespace
}  // namespace plumvex
