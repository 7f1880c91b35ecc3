#include "core/settings/settings_file.h"

#include <gtest/gtest.h>

#include "core/platform/errors.h"
#include "core/settings/batch_options.h"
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
  v.FSettings.WEBP_quality = 0;
  v.FSettings.WEBP_lossless = true;
  v.FSettings.WEBP_effort = 6;
  v.FSettings.Create_WEBP = false;
  v.FSettings.AVIF_quality = 100;
  v.FSettings.AVIF_speed = 0;
  v.FSettings.AVIF_chroma = acChroma444;
  v.FSettings.Create_AVIF = false;
  v.FSettings.JXL_quality = 0;
  v.FSettings.JXL_effort = 9;
  v.FSettings.JXL_lossless = true;
  v.FSettings.JXL_lossless_JPEG = false;
  v.FSettings.Create_JXL = false;
  v.FSettings.Keep_metadata = false;
  v.FSettings.Keep_alpha = false;
  v.FSettings.Targets.JPG = {true, 150 * 1024};
  v.FSettings.Targets.TIF = {false, 3 * 1024};
  v.FSettings.Targets.WEBP = {true, 80 * 1024};
  v.FSettings.Targets.AVIF = {true, std::uint64_t(kTargetKbMax) * 1024};
  v.FSettings.Targets.JXL = {true, 40 * 1024};
  v.U_width = 2;
  v.R_resolution = 300;
  v.R_quality = 1;
  v.FHorizontalPanels = true;
  v.FBatchPath = "batch out";
  v.FBatchSkipLarger = true;
  v.FBatchSuffix = "-web 1";
  v.FBatchKeepDates = true;
  v.FBatchFit = true;
  v.FBatchFitWidth = 800;
  v.FBatchFitHeight = kFitSideMax;
  v.FBatchSubfolders = true;
  return v;
}

// Everything written comes back, including negative numbers and spaces.
TEST(SettingsFile, RoundTripsEveryValue) {
  test::TScratchDir dir;
  const TSettingsFileValues v = Changed();
  ASSERT_TRUE(WriteSettingsFile(dir / "plumvex.ini", v));
  EXPECT_EQ(ReadSettingsFile(dir / "plumvex.ini"), v);
}

// A brand-new installation: all defaults, and the first closing writes the 35
// keys of the three original sections in table order, then the web formats'
// section.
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
            "R_quality=0\nHorizontal_panels=0\nBatch_path=\n"
            "[Web formats]\nCreate_WEBP=1\nCreate_AVIF=1\nCreate_JXL=1\nWEBP_quality=75\n"
            "WEBP_lossless=0\nWEBP_effort=4\nAVIF_quality=60\nAVIF_speed=9\nAVIF_chroma=0\n"
            "JXL_quality=75\nJXL_effort=7\nJXL_lossless=0\nJXL_lossless_JPEG=1\nKeep_metadata=1\n"
            "Keep_alpha=1\nPNG_smallest=0\n"
            "[Target size]\nJPG_target=0\nJPG_target_KB=200\nGIF_target=0\nGIF_target_KB=200\n"
            "PNG_target=0\nPNG_target_KB=200\nTIF_target=0\nTIF_target_KB=200\n"
            "WEBP_target=0\nWEBP_target_KB=200\nAVIF_target=0\nAVIF_target_KB=200\n"
            "JXL_target=0\nJXL_target_KB=200\n"
            "[Batch]\nSkip_larger=0\nSuffix=\nKeep_dates=0\nFit=0\nFit_width=1920\n"
            "Fit_height=1080\nSubfolders=0\n");
}

// A file written before the web formats existed: its 35 keys read as they
// did (none of them changes meaning or section), the new fields take their
// defaults, and the next closing leaves every old line as it was, adding the
// new section after them.
TEST(SettingsFile, OlderFileReadsUnchangedAndKeepsItsLines) {
  test::TScratchDir dir;
  const std::string older =
      "[Path]\nOpen=in\nSave_JPG=j\nSave_GIF=g\nSave_PNG=p\nSave_TIF=t\n"
      "[Window]\nLeft=10\nTop=20\nWidth=800\nHeight=600\nS_Position=300\n"
      "[Parameters]\nCreate_JPG=0\nCreate_GIF=1\nCreate_PNG=0\nCreate_TIF=1\n"
      "JPG_quality=33\nJPG_smooth=0\nProgressive_JPG=0\nGIF_colors=3\n"
      "GIF_differing=1\nTransparent_GIF=1\nInterlaced_GIF=1\nPNG_colors=2\n"
      "PNG_differing=1\nLosless_PNG=0\nTIF_compression=5\nTIF_bw=1\nTIF_xdpi=72\n"
      "TIF_ydpi=96\nU_width=1\nU_height=2\nU_resolution=1\nR_resolution=150\n"
      "R_quality=1\nHorizontal_panels=1\nBatch_path=out\n";
  WriteText(dir / "plumvex.ini", older);
  const TSettingsFileValues v = ReadSettingsFile(dir / "plumvex.ini");

  TSettingsFileValues expected;
  expected.FOpenPath = "in";
  expected.FSaveJpgPath = "j";
  expected.FSaveGifPath = "g";
  expected.FSavePngPath = "p";
  expected.FSaveTifPath = "t";
  expected.Left = 10;
  expected.Top = 20;
  expected.Width = 800;
  expected.Height = 600;
  expected.FSplitPos = 300;
  TCompressionSettings& s = expected.FSettings;
  s.Create_JPG = false;
  s.Create_PNG = false;
  s.JPG_quality = 33;
  s.JPG_smooth = 0;
  s.Progressive_JPG = false;
  s.GIF_colors = 3;
  s.GIF_differing = s.Transparent_GIF = s.Interlaced_GIF = true;
  s.PNG_colors = 2;
  s.PNG_differing = true;
  s.Losless_PNG = false;
  s.TIF_compression = 5;
  s.TIF_xdpi = 72;
  s.TIF_ydpi = 96;
  expected.U_width = 1;
  expected.U_height = 2;
  expected.U_resolution = 1;
  expected.R_resolution = 150;
  expected.R_quality = 1;
  expected.FHorizontalPanels = true;
  expected.FBatchPath = "out";
  EXPECT_EQ(v, expected);

  ASSERT_TRUE(WriteSettingsFile(dir / "plumvex.ini", v));
  const std::string rewritten = ReadText(dir / "plumvex.ini");
  EXPECT_EQ(rewritten.substr(0, older.size()), older);
  EXPECT_EQ(rewritten.substr(older.size(), 14), "[Web formats]\n");
}

// The 35 keys of a file written before the size limits existed, as that
// version wrote them (the defaults, with a few user values).
constexpr const char* kFileWithoutLimits =
    "[Path]\nOpen=/pictures\nSave_JPG=\nSave_GIF=\nSave_PNG=\nSave_TIF=\n"
    "[Window]\nLeft=10\nTop=20\nWidth=900\nHeight=700\nS_Position=300\n"
    "[Parameters]\nCreate_JPG=1\nCreate_GIF=0\nCreate_PNG=1\nCreate_TIF=1\n"
    "JPG_quality=61\nJPG_smooth=10\nProgressive_JPG=1\nGIF_colors=5\n"
    "GIF_differing=0\nTransparent_GIF=0\nInterlaced_GIF=0\nPNG_colors=7\n"
    "PNG_differing=0\nLosless_PNG=1\nTIF_compression=2\nTIF_bw=1\nTIF_xdpi=300\n"
    "TIF_ydpi=300\nU_width=0\nU_height=0\nU_resolution=0\nR_resolution=72\n"
    "R_quality=0\nHorizontal_panels=0\nBatch_path=\n";

// Guards against the size limits disturbing an existing settings file: it
// reads with every limit off, and writing it back keeps its 35 lines exactly
// as they were, the new section following them.
TEST(SettingsFile, FileWithoutLimitsReadsUnchangedAndKeepsItsLines) {
  test::TScratchDir dir;
  WriteText(dir / "plumvex.ini", kFileWithoutLimits);
  const TSettingsFileValues v = ReadSettingsFile(dir / "plumvex.ini");
  EXPECT_EQ(v.FSettings.JPG_quality, 61);
  EXPECT_EQ(v.FSettings.GIF_colors, 5);
  EXPECT_FALSE(v.FSettings.Create_GIF);
  EXPECT_EQ(v.FSettings.Targets, TTargetSizes{});
  EXPECT_EQ(v.FOpenPath, "/pictures");

  ASSERT_TRUE(WriteSettingsFile(dir / "plumvex.ini", v));
  const std::string written = ReadText(dir / "plumvex.ini");
  EXPECT_EQ(written.substr(0, std::string(kFileWithoutLimits).size()), kFileWithoutLimits);
  EXPECT_NE(written.find("[Target size]\n", std::string(kFileWithoutLimits).size()), std::string::npos);
  EXPECT_EQ(ReadSettingsFile(dir / "plumvex.ini"), v);
}

// A limit outside 1 KB..1 GB, or one that is no number, reads as the default
// (a zero limit would make every result a miss); the on/off key stands alone.
// The AVIF speed's default moved from 8 (whose files sometimes double) to 9:
// only a file without the key takes the new one; a file that holds 8, also
// the old default, keeps it.
TEST(SettingsFile, AvifSpeedOfAnOlderFileStaysAndAMissingOneIsTheNewDefault) {
  test::TScratchDir dir;
  WriteText(dir / "old.ini", "[Web formats]\nAVIF_speed=8\n");
  WriteText(dir / "none.ini", "[Web formats]\nAVIF_quality=50\n");
  EXPECT_EQ(ReadSettingsFile(dir / "old.ini").FSettings.AVIF_speed, 8);
  EXPECT_EQ(ReadSettingsFile(dir / "none.ini").FSettings.AVIF_speed, 9);
}

TEST(SettingsFile, LimitOutsideItsRangeReadsAsTheDefault) {
  test::TScratchDir dir;
  WriteText(dir / "plumvex.ini",
            "[Target size]\nJPG_target=1\nJPG_target_KB=0\nGIF_target=1\nGIF_target_KB=x\n"
            "PNG_target_KB=0x10\nTIF_target_KB=9999999\nWEBP_target=1\nWEBP_target_KB=-5\n"
            "AVIF_target_KB=1048577\n");
  const TTargetSizes t = ReadSettingsFile(dir / "plumvex.ini").FSettings.Targets;
  EXPECT_EQ(t.JPG, (TTargetSize{true, 200 * 1024}));
  EXPECT_EQ(t.GIF, (TTargetSize{true, 200 * 1024}));
  EXPECT_EQ(t.PNG, (TTargetSize{false, 16 * 1024}));
  EXPECT_EQ(t.TIF, (TTargetSize{false, 200 * 1024}));
  EXPECT_EQ(t.WEBP, (TTargetSize{true, 200 * 1024}));
  EXPECT_EQ(t.AVIF, (TTargetSize{false, 200 * 1024}));
}

// Guards against the WebP and AVIF limits disturbing a file that already has
// the four classic limits: those read as written, the web limits are off,
// and writing back keeps every line, the two formats' keys appended to the
// section.
TEST(SettingsFile, FileWithClassicLimitsOnlyReadsUnchangedAndGainsTheWebKeys) {
  test::TScratchDir dir;
  const std::string older = std::string(kFileWithoutLimits) +
                            "[Web formats]\nCreate_WEBP=0\nCreate_AVIF=1\nWEBP_quality=70\nWEBP_lossless=0\n"
                            "WEBP_effort=4\nAVIF_quality=60\nAVIF_speed=8\nAVIF_chroma=0\nKeep_metadata=1\n"
                            "[Target size]\nJPG_target=1\nJPG_target_KB=150\nGIF_target=0\nGIF_target_KB=200\n"
                            "PNG_target=0\nPNG_target_KB=64\nTIF_target=1\nTIF_target_KB=300\n";
  WriteText(dir / "plumvex.ini", older);
  const TSettingsFileValues v = ReadSettingsFile(dir / "plumvex.ini");
  TTargetSizes expected;
  expected.JPG = {true, 150 * 1024};
  expected.PNG = {false, 64 * 1024};
  expected.TIF = {true, 300 * 1024};
  EXPECT_EQ(v.FSettings.Targets, expected);
  EXPECT_EQ(v.FSettings.WEBP_quality, 70);

  ASSERT_TRUE(WriteSettingsFile(dir / "plumvex.ini", v));
  // The newer JPEG XL and Keep_alpha keys join their own section, after the
  // keys there, in table order; the [Batch] section follows everything.
  std::string expectedText = older;
  const std::string lastWebKey = "Keep_metadata=1\n";
  expectedText.insert(expectedText.find(lastWebKey) + lastWebKey.size(),
                      "Create_JXL=1\nJXL_quality=75\nJXL_effort=7\nJXL_lossless=0\nJXL_lossless_JPEG=1\n"
                      "Keep_alpha=1\nPNG_smallest=0\n");
  const std::string expectedStart =
      expectedText + "WEBP_target=0\nWEBP_target_KB=200\nAVIF_target=0\nAVIF_target_KB=200\n"
                     "JXL_target=0\nJXL_target_KB=200\n";
  EXPECT_EQ(ReadText(dir / "plumvex.ini").substr(0, expectedStart.size()), expectedStart);
}

// Guards against the batch options disturbing a file written before they
// existed: it reads with every option off, and writing it back keeps every
// line, the [Batch] section following them.
TEST(SettingsFile, FileWithoutBatchOptionsReadsThemOffAndKeepsItsLines) {
  test::TScratchDir dir;
  TSettingsFileValues before;
  before.FSettings.JPG_quality = 61;
  ASSERT_TRUE(WriteSettingsFile(dir / "plumvex.ini", before));
  std::string older = ReadText(dir / "plumvex.ini");
  older = older.substr(0, older.find("[Batch]\n"));
  WriteText(dir / "plumvex.ini", older);
  const TSettingsFileValues v = ReadSettingsFile(dir / "plumvex.ini");
  EXPECT_EQ(v, before);
  EXPECT_FALSE(v.FBatchSkipLarger || v.FBatchKeepDates || v.FBatchFit || v.FBatchSubfolders);
  EXPECT_EQ(v.FBatchSuffix, "");

  ASSERT_TRUE(WriteSettingsFile(dir / "plumvex.ini", v));
  const std::string written = ReadText(dir / "plumvex.ini");
  EXPECT_EQ(written.substr(0, older.size()), older);
  EXPECT_EQ(written.substr(older.size(), 8), "[Batch]\n");
}

// A box side out of range or a suffix that names another folder reads as
// the default, so no run writes outside its destination or fits to nothing.
TEST(SettingsFile, BatchValuesOutsideTheirRangeReadAsTheDefault) {
  test::TScratchDir dir;
  WriteText(dir / "plumvex.ini",
            "[Batch]\nSkip_larger=1\nSuffix=../up\nFit=1\nFit_width=0\nFit_height=70000\n");
  const TSettingsFileValues v = ReadSettingsFile(dir / "plumvex.ini");
  EXPECT_TRUE(v.FBatchSkipLarger);
  EXPECT_TRUE(v.FBatchFit);
  EXPECT_EQ(v.FBatchSuffix, "");
  EXPECT_EQ(v.FBatchFitWidth, 1920);
  EXPECT_EQ(v.FBatchFitHeight, 1080);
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

// The compression fields come from their own sections only: a key of the
// same name in another section is not one of them.
TEST(SettingsFile, CompressionSettingsFromTheirSectionsOnly) {
  test::TScratchDir dir;
  WriteText(dir / "s.ini",
            "[Window]\nJPG_quality=5\n[Parameters]\nJPG_quality=33\nLosless_PNG=0\nWEBP_quality=9\n"
            "[Web formats]\nWEBP_effort=2\nAVIF_chroma=1\nKeep_metadata=0\n"
            "[Target size]\nPNG_target=1\nPNG_target_KB=64\nAVIF_target=1\nAVIF_target_KB=90\n");
  TCompressionSettings expected;
  expected.JPG_quality = 33;
  expected.Losless_PNG = false;
  expected.WEBP_effort = 2;
  expected.AVIF_chroma = acChroma444;
  expected.Keep_metadata = false;
  expected.Targets.PNG = {true, 64 * 1024};
  expected.Targets.AVIF = {true, 90 * 1024};
  EXPECT_EQ(ReadCompressionSettings(dir / "s.ini"), expected);
  EXPECT_THROW(ReadCompressionSettings(dir / "none.ini"), EFileError);
}




// Two windows open at once: the one that closes last writes only what it
// changed, so the other's changes survive; a key both changed takes the last
// one's value. A file that is still missing gets every key, as at a first
// closing.
TEST(SettingsFile, ClosingWritesOnlyThisRunsChanges) {
  test::TScratchDir dir;
  const std::filesystem::path file = dir / "plumvex.ini";
  ASSERT_TRUE(WriteSettingsFile(file, TSettingsFileValues{}));
  const TSettingsFileValues startA = ReadSettingsFile(file), startB = ReadSettingsFile(file);
  TSettingsFileValues a = startA, b = startB;
  a.FSettings.JPG_quality = 50;
  a.FOpenPath = "from a";
  b.FOpenPath = "from b";
  b.Width = 900;
  ASSERT_TRUE(WriteSettingsFile(file, a, &startA));
  ASSERT_TRUE(WriteSettingsFile(file, b, &startB));
  const TSettingsFileValues merged = ReadSettingsFile(file);
  EXPECT_EQ(merged.FSettings.JPG_quality, 50);
  EXPECT_EQ(merged.FOpenPath, "from b");
  EXPECT_EQ(merged.Width, 900);

  const TSettingsFileValues defaults;
  ASSERT_TRUE(WriteSettingsFile(dir / "full.ini", defaults));
  ASSERT_TRUE(WriteSettingsFile(dir / "new.ini", defaults, &defaults));
  EXPECT_EQ(ReadText(dir / "new.ini"), ReadText(dir / "full.ini"));
}

}  // namespace
}  // namespace plumvex
