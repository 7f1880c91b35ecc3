#include "core/settings/settings_file.h"

#include <gtest/gtest.h>

#include "core/platform/errors.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

void WriteText(const std::filesystem::path& p, const std::string& text) {
  test::WriteAll(p, std::vector<std::uint8_t>(text.begin(), text.end()));
}
std::string ReadText(const std::filesystem::path& p) {
  const auto b = test::ReadAll(p);
  return std::string(b.begin(), b.end());
}

TSettingsFileValues Changed() {
  TSettingsFileValues v;
  v.FOpenPath = "pictures/in";
  v.FSaveJpgPath = "out j";
  v.FSaveGifPath = "g";
  v.FSavePngPath = "p";
  v.FSaveTifPath = "t";
  v.Left = -8;
  v.Top = 0;
  v.Width = 1024;
  v.Height = 700;
  v.FSplitPos = 400;
  v.FSettings.JPG_quality = 1;
  v.FSettings.JPG_smooth = 0;
  v.FSettings.Progressive_JPG = false;
  v.FSettings.GIF_colors = -1;
  v.FSettings.Transparent_GIF = true;
  v.FSettings.Losless_PNG = false;
  v.FSettings.TIF_compression = 5;
  v.FSettings.TIF_xdpi = 10000;
  v.FSettings.Create_TIF = false;
  v.U_width = 2;
  v.R_resolution = 300;
  v.R_quality = 1;
  v.FHorizontalPanels = true;
  v.FBatchPath = "batch out";
  return v;
}

// Everything written comes back, including negative numbers and spaces.
TEST(SettingsFile, RoundTripsEveryValue) {
  test::TScratchDir dir;
  const TSettingsFileValues v = Changed();
  ASSERT_TRUE(WriteSettingsFile(dir / "plumvex.ini", v));
  EXPECT_EQ(ReadSettingsFile(dir / "plumvex.ini"), v);
}

// A brand-new installation: all defaults, and the first closing writes all 35
// keys in table order.
TEST(SettingsFile, MissingFileGivesDefaultsAndFirstWriteHasAllKeysInOrder) {
  test::TScratchDir dir;
  EXPECT_EQ(ReadSettingsFile(dir / "plumvex.ini"), TSettingsFileValues{});
  ASSERT_TRUE(WriteSettingsFile(dir / "plumvex.ini", TSettingsFileValues{}));
  EXPECT_EQ(ReadText(dir / "plumvex.ini"),
            "[Path]\nOpen=\nSave_JPG=\nSave_GIF=\nSave_PNG=\nSave_TIF=\n"
            "[Window]\nLeft=192\nTop=109\nWidth=640\nHeight=480\nS_Position=230\n"
            "[Parameters]\nCreate_JPG=1\nCreate_GIF=1\nCreate_PNG=1\nCreate_TIF=1\n"
            "JPG_quality=75\nJPG_smooth=10\nProgressive_JPG=1\nGIF_colors=7\n"
            "GIF_differing=0\nTransparent_GIF=0\nInterlaced_GIF=0\nPNG_colors=7\n"
            "PNG_differing=0\nLosless_PNG=1\nTIF_compression=2\nTIF_bw=1\nTIF_xdpi=300\n"
            "TIF_ydpi=300\nU_width=0\nU_height=0\nU_resolution=0\nR_resolution=72\n"
            "R_quality=0\nHorizontal_panels=0\nBatch_path=\n");
}

// Hex values, key order that differs from the table, and a value that is not a
// number (only that key falls back).
TEST(SettingsFile, ReadsHexAndFallsBackPerKey) {
  test::TScratchDir dir;
  WriteText(dir / "plumvex.ini",
            "[Parameters]\nGIF_colors=-3\nJPG_quality=0x50\nJPG_smooth=lots\nTIF_bw=0\n"
            "[Window]\nS_Position=$10\nWidth=800\n");
  const TSettingsFileValues v = ReadSettingsFile(dir / "plumvex.ini");
  EXPECT_EQ(v.FSettings.JPG_quality, 80);
  EXPECT_EQ(v.FSettings.JPG_smooth, 10);
  EXPECT_EQ(v.FSettings.GIF_colors, -3);  // the palette fixes negatives up
  EXPECT_FALSE(v.FSettings.TIF_bw);
  EXPECT_EQ(v.FSplitPos, 16);
  EXPECT_EQ(v.Width, 800);
  EXPECT_EQ(v.Height, 480);
}

// A settings "file" that cannot be read at all must not stop the program.
TEST(SettingsFile, UnreadableFileGivesDefaults) {
  test::TScratchDir dir;
  std::filesystem::create_directory(dir / "plumvex.ini");
  EXPECT_EQ(ReadSettingsFile(dir / "plumvex.ini"), TSettingsFileValues{});
}

// A failing write is reported as false, never thrown at the closing window.
TEST(SettingsFile, WriteFailureReturnsFalse) {
  test::TScratchDir dir;
  WriteText(dir / "file", "x");
  EXPECT_FALSE(WriteSettingsFile(dir / "file" / "plumvex.ini", Changed()));
}

TEST(SettingsFile, CompressionSettingsFromParametersOnly) {
  test::TScratchDir dir;
  WriteText(dir / "s.ini", "[Window]\nJPG_quality=5\n[Parameters]\nJPG_quality=33\nLosless_PNG=0\n");
  TCompressionSettings expected;
  expected.JPG_quality = 33;
  expected.Losless_PNG = false;
  EXPECT_EQ(ReadCompressionSettings(dir / "s.ini"), expected);
  EXPECT_THROW(ReadCompressionSettings(dir / "none.ini"), EFileError);
}



}  // namespace
}  // namespace plumvex
