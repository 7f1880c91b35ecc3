#include "core/writers/png_zopfli.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/image_reader.h"
#include "core/platform/picture_metadata.h"
#include "core/writers/png_writer.h"
#include "support/fixture_colour.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A chart: flat areas, grid lines and bars, as zlib leaves room to spare on.
TBitmap Chart(int w = 160, int h = 120) {
  TBitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      TColor c = RGB(250, 250, 250);
      if (x % 20 == 0 || y % 15 == 0) c = RGB(200, 200, 210);
      if (x > 30 && x < 50 && y > 40) c = RGB(30, 90, 200);
      if (x > 80 && x < 100 && y > 70) c = RGB(220, 60, 40);
      b.SetPixelColor(x, y, c);
    }
  return b;
}

// A photo-like picture: smooth gradients with noise, where little is left to gain.
TBitmap PhotoLike(int w = 96, int h = 64) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> noise(-6, 6);
  TBitmap b(w, h, 24);
  auto level = [&](int v) { return std::uint8_t(std::clamp(v + noise(random), 0, 255)); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixelColor(x, y, RGB(level(x * 2 + 40), level(y * 3 + 20), level(x + y + 60)));
  return b;
}

// A chunk with its length and CRC.
Bytes Chunk(const std::string& type, const Bytes& data) {
  Bytes out;
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(n >> shift));
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + 4, static_cast<uInt>(out.size() - 4));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(crc >> shift));
  return out;
}

constexpr std::size_t kAfterIhdr = 8 + 25;

// The PNG the program writes (zlib level 7, Paeth rows), with an iCCP from
// the writer and a pHYs chunk added after IHDR.
Bytes ProgramPng(const TBitmap& picture) {
  TIOParamsVals params;
  params.PngFilter = 2;
  params.PngCompression = 7;
  TPictureMetadata metadata;
  metadata.Icc = test::SrgbProfile();
  params.JpegMarkers = MarkersFromMetadata(metadata);
  TIOProgressContext context;
  Bytes png;
  EXPECT_TRUE(WritePngStream(png, picture, params, context));
  const Bytes phys = Chunk("pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1});
  png.insert(png.begin() + kAfterIhdr, phys.begin(), phys.end());
  return png;
}

// Every chunk but the IDATs, in order, byte for byte; and how many IDATs.
struct TChunkList {
  std::vector<Bytes> Others;
  int Idats = 0;
};
TChunkList ChunksOf(const Bytes& png) {
  TChunkList list;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t n = (std::size_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    if (type == "IDAT")
      ++list.Idats;
    else
      list.Others.emplace_back(png.begin() + at, png.begin() + at + 12 + n);
    at += 12 + n;
  }
  return list;
}

TBitmap Decode(const test::TScratchDir& dir, const Bytes& png, const char* name) {
  test::WriteAll(dir / name, png);
  TIOParamsVals params;
  return ReadImageFile(dir / name, params);
}

struct TPictureCase {
  const char* Name;
  std::function<TBitmap()> Make;
};
void PrintTo(const TPictureCase& c, std::ostream* os) { *os << c.Name; }

class PngZopfli : public ::testing::TestWithParam<TPictureCase> {};

// The recompressed file decodes to the same pixels, is no larger, and keeps
// every chunk but the image data as it was (the profile and resolution too).
TEST_P(PngZopfli, KeepsPixelsAndChunksInANoLargerFile) {
  test::TScratchDir dir;
  const TBitmap picture = GetParam().Make();
  const Bytes before = ProgramPng(picture);
  const Bytes after = RecompressPngWithZopfli(before);
  EXPECT_LE(after.size(), before.size());

  const TChunkList oldChunks = ChunksOf(before), newChunks = ChunksOf(after);
  EXPECT_EQ(newChunks.Others, oldChunks.Others);
  std::set<std::string> types;
  for (const Bytes& c : newChunks.Others) types.emplace(c.begin() + 4, c.begin() + 8);
  EXPECT_TRUE(types.count("iCCP") && types.count("pHYs")) << ::testing::PrintToString(types);
  EXPECT_EQ(newChunks.Idats, after.size() < before.size() ? 1 : oldChunks.Idats);

  const TBitmap back = Decode(dir, after, "after.png");
  ASSERT_EQ(back.Width(), picture.Width());
  ASSERT_EQ(back.Height(), picture.Height());
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) ASSERT_EQ(back.PixelColor(x, y), picture.PixelColor(x, y)) << x << "," << y;
}
INSTANTIATE_TEST_SUITE_P(Pictures, PngZopfli,
                         ::testing::Values(TPictureCase{"Chart", [] { return Chart(); }},
                                           TPictureCase{"PhotoLike", [] { return PhotoLike(); }}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A chart is where Zopfli pays: the file must actually shrink into one IDAT.
TEST(PngZopfliChart, ShrinksIntoOneIdat) {
  const Bytes before = ProgramPng(Chart(400, 300));
  const Bytes after = RecompressPngWithZopfli(before);
  EXPECT_LT(after.size(), before.size());
  EXPECT_EQ(ChunksOf(after).Idats, 1);
}

struct TMalformedCase {
  const char* Name;
  std::function<void(Bytes&)> Spoil;
  const char* Says;  // a part of the message
};
void PrintTo(const TMalformedCase& c, std::ostream* os) { *os << c.Name; }

class PngZopfliMalformed : public ::testing::TestWithParam<TMalformedCase> {};

// Each fault is refused with a message saying what is wrong, never a crash.
TEST_P(PngZopfliMalformed, IsRefused) {
  Bytes png = ProgramPng(Chart(40, 30));
  GetParam().Spoil(png);
  try {
    RecompressPngWithZopfli(png);
    FAIL() << "accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().Says), std::string::npos) << e.what();
  }
}

// The file without its IDAT chunks.
Bytes WithoutIdats(const Bytes& png) {
  Bytes out(png.begin(), png.begin() + 8);
  for (const Bytes& c : ChunksOf(png).Others) out.insert(out.end(), c.begin(), c.end());
  return out;
}

// The IDAT chunks' data, joined: the zlib stream.
Bytes IdatData(const Bytes& png) {
  Bytes data;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t n = (std::size_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT")
      data.insert(data.end(), png.begin() + at + 8, png.begin() + at + 8 + n);
    at += 12 + n;
  }
  return data;
}

// The file with its IDATs replaced by one, before IEND, holding `data`.
void ReplaceIdat(Bytes& png, const Bytes& data) {
  Bytes rebuilt = WithoutIdats(png);
  const Bytes idat = Chunk("IDAT", data);
  rebuilt.insert(rebuilt.end() - 12, idat.begin(), idat.end());
  png = rebuilt;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PngZopfliMalformed,
    ::testing::Values(
        TMalformedCase{"Empty", [](Bytes& p) { p.clear(); }, "no PNG signature"},
        TMalformedCase{"NoSignature", [](Bytes& p) { p[1] = 'Q'; }, "no PNG signature"},
        TMalformedCase{"Truncated", [](Bytes& p) { p.resize(p.size() / 2); }, "truncated"},
        TMalformedCase{"BadCrc", [](Bytes& p) { p[kAfterIhdr - 1] ^= 0xFF; }, "CRC error in chunk IHDR"},
        TMalformedCase{"HugeLength", [](Bytes& p) { p[kAfterIhdr] = 0xFF; }, "truncated"},
        TMalformedCase{"NoImageData", [](Bytes& p) { p = WithoutIdats(p); }, "no image data"},
        TMalformedCase{"GarbageImageData", [](Bytes& p) { ReplaceIdat(p, {1, 2, 3, 4, 5, 6}); }, "does not inflate"},
        TMalformedCase{"ImageDataEndsEarly",
                       [](Bytes& p) {
                         const Bytes data = IdatData(p);
                         ReplaceIdat(p, Bytes(data.begin(), data.begin() + data.size() / 2));
                       },
                       "ends early"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace plumvex
