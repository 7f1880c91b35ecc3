// plumvex-cli with the WebP, AVIF and JPEG XL types: their options come from
// the settings table, --type names them, the default types stay the classic
// four, --strip leaves a source's metadata out of every type, --no-keep-alpha
// composites a transparent source in every type, and a JPEG source becomes a
// JPEG XL file that rebuilds it.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <vector>

#include "core/batch/batch_engine.h"
#include "core/platform/image_io.h"
#include "core/platform/image_reader.h"
#include "core/platform/picture_metadata.h"
#include "support/fixture_colour.h"
#include "support/fixture_jpeg.h"
#include "support/fixture_photo.h"
#include "support/fixture_png.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct TWebRun {
  int ExitCode;
  std::string Err;
};

std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

TWebRun RunWebCli(const test::TScratchDir& dir, const std::vector<std::string>& args) {
  std::string cmd = Quoted(PLUMVEX_CLI_PATH);
  for (const auto& a : args) cmd += " " + Quoted(a);
  cmd += " >/dev/null 2>" + Quoted((dir / "stderr.txt").string());
  const int status = std::system(cmd.c_str());
  const Bytes err = test::ReadAll(dir / "stderr.txt");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(err.begin(), err.end())};
}

// The run's standard output (the lines of the written files).
std::string CliOutput(const test::TScratchDir& dir, const std::vector<std::string>& args) {
  std::string cmd = Quoted(PLUMVEX_CLI_PATH);
  for (const auto& a : args) cmd += " " + Quoted(a);
  cmd += " 2>/dev/null >" + Quoted((dir / "stdout.txt").string());
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  const Bytes out = test::ReadAll(dir / "stdout.txt");
  return std::string(out.begin(), out.end());
}

// A JPEG source with an EXIF block, an ICC profile and a comment.
TPictureMetadata SourceMetadata() {
  TPictureMetadata m;
  m.Exif = {'I', 'I', 0x2A, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  m.Icc = test::SrgbProfile();
  return m;
}

void WriteSource(const std::filesystem::path& path) {
  test::TJpegFixture f;
  f.Width = 30;
  f.Height = 20;
  f.Samples.resize(30 * 20 * 3);
  for (std::size_t i = 0; i < f.Samples.size(); ++i) f.Samples[i] = std::uint8_t(i * 13);
  f.Markers = MarkersFromMetadata(SourceMetadata());
  f.Markers.push_back({0xFE, {'n', 'o', 't', 'e'}});
  test::WriteAll(path, test::MakeJpeg(f));
}

// --- Ranges from the table ---------------------------------------------------

struct TRangeCase {
  std::string Name;
  std::vector<std::string> Args;
  std::string Expect;
};

void PrintTo(const TRangeCase& c, std::ostream* os) { *os << c.Name; }

// Every number option of the web formats, one below and one above its range,
// and the few other ways of getting them wrong.
std::vector<TRangeCase> RangeCases() {
  std::vector<TRangeCase> cases;
  for (const TSettingsField& f : kSettingsFields) {
    if (f.Section != kWebFormatsSection || f.Value != TCliValue::Number) continue;
    const std::string option = "--" + std::string(f.Option);
    const std::string expect = option + " must be a whole number from " + std::to_string(f.Min) +
                               " to " + std::to_string(f.Max);
    std::string name(f.Key);
    cases.push_back({name + "_BelowRange", {option, std::to_string(f.Min - 1)}, expect});
    cases.push_back({name + "_AboveRange", {option, std::to_string(f.Max + 1)}, expect});
  }
  cases.push_back({"ChromaNotAChoice", {"--avif-chroma", "422"}, "--avif-chroma must be one of 420, 444"});
  cases.push_back({"StripTakesNoValue", {"--strip=1"}, "--strip takes no value"});
  cases.push_back({"UnknownType", {"-t", "webp,heic"}, "jpg, gif, png, tif, webp, avif"});
  return cases;
}

class CliWebRange : public ::testing::TestWithParam<TRangeCase> {};

TEST_P(CliWebRange, RefusedWithExitCode2AndNothingWritten) {
  test::TScratchDir dir;
  std::vector<std::string> args{"a.jpg", "-o", (dir / "o").string()};
  args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
  const TWebRun r = RunWebCli(dir, args);
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find(GetParam().Expect), std::string::npos) << r.Err;
  EXPECT_FALSE(std::filesystem::exists(dir / "o"));
}

INSTANTIATE_TEST_SUITE_P(Table, CliWebRange, ::testing::ValuesIn(RangeCases()),
                         [](const auto& info) { return info.param.Name; });

// --- Runs --------------------------------------------------------------------

// Without --type the run writes the classic four, and no web format.
TEST(CliWebFormats, DefaultTypesStayTheClassicFour) {
  test::TScratchDir dir;
  WriteSource(dir / "p.jpg");
  ASSERT_EQ(RunWebCli(dir, {(dir / "p.jpg").string(), "-o", (dir / "out").string()}).ExitCode, 0);
  for (const char* name : {"p.jpg", "p.gif", "p.png", "p.tif"})
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "p.webp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "p.avif"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "p.jxl"));
}

// The options reach the writers: the files are the bytes the batch engine
// writes with the same settings.
TEST(CliWebFormats, OptionsWriteTheEnginesBytes) {
  test::TScratchDir dir;
  WriteSource(dir / "p.jpg");
  const TWebRun r = RunWebCli(
      dir, {(dir / "p.jpg").string(), "-t", "webp,avif", "--webp-quality", "30", "--webp-effort", "1",
            "--avif-quality", "40", "--avif-speed", "10", "--avif-chroma", "444", "-o", (dir / "out").string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  TCompressionSettings s;
  s.WEBP_quality = 30;
  s.WEBP_effort = 1;
  s.AVIF_quality = 40;
  s.AVIF_speed = 10;
  s.AVIF_chroma = acChroma444;
  test::TScratchDir engine;
  for (TOutputFormat type : {TOutputFormat::WEBP, TOutputFormat::AVIF}) {
    TBatchJob job{{{dir.Path().string() + "/", "p.jpg"}}, engine.Path().string(), type, s, {}, {}};
    ASSERT_EQ(RunBatch(job, {}).Succeeded, 1);
    const std::string name = "p" + std::string(FormatOf(type).Extension);
    EXPECT_EQ(test::ReadAll(dir / "out" / name), test::ReadAll(engine / name)) << name;
  }
  // Lossless on the line gives the source's exact pixels.
  ASSERT_EQ(RunWebCli(dir, {(dir / "p.jpg").string(), "-t", "webp", "--webp-lossless", "-o",
                            (dir / "lossless").string()})
                .ExitCode,
            0);
  TIOParamsVals a, b;
  EXPECT_EQ(ReadImageFile(dir / "lossless" / "p.webp", a), ReadImageFile(dir / "p.jpg", b));
}

// The web formats' keys of a settings file apply like the Parameters keys.
TEST(CliWebFormats, SettingsFileSectionApplies) {
  test::TScratchDir dir;
  WriteSource(dir / "p.jpg");
  const std::string ini = "[Web formats]\nWEBP_lossless=1\n";
  test::WriteAll(dir / "s.ini", Bytes(ini.begin(), ini.end()));
  ASSERT_EQ(RunWebCli(dir, {(dir / "p.jpg").string(), "-t", "webp", "--settings", (dir / "s.ini").string(),
                            "-o", (dir / "out").string()})
                .ExitCode,
            0);
  TIOParamsVals a, b;
  EXPECT_EQ(ReadImageFile(dir / "out" / "p.webp", a), ReadImageFile(dir / "p.jpg", b));
}

// A JPEG source's EXIF and profile reach every metadata-carrying type, and
// --strip leaves every segment out of all of them, JPG included.
TEST(CliWebFormats, StripLeavesMetadataOutOfEveryType) {
  test::TScratchDir dir;
  WriteSource(dir / "p.jpg");
  const std::vector<std::string> types{"-t", "jpg,webp,avif"};
  std::vector<std::string> kept{(dir / "p.jpg").string(), "-o", (dir / "kept").string()};
  std::vector<std::string> stripped{(dir / "p.jpg").string(), "--strip", "-o", (dir / "stripped").string()};
  kept.insert(kept.end(), types.begin(), types.end());
  stripped.insert(stripped.end(), types.begin(), types.end());
  ASSERT_EQ(RunWebCli(dir, kept).ExitCode, 0);
  ASSERT_EQ(RunWebCli(dir, stripped).ExitCode, 0);
  for (const char* name : {"p.jpg", "p.webp", "p.avif"}) {
    TIOParamsVals withMetadata, without;
    ReadImageFile(dir / "kept" / name, withMetadata);
    ReadImageFile(dir / "stripped" / name, without);
    const TPictureMetadata found = MetadataFromMarkers(withMetadata.JpegMarkers);
    EXPECT_EQ(found.Exif, SourceMetadata().Exif) << name;
    EXPECT_EQ(found.Icc, SourceMetadata().Icc) << name;
    EXPECT_TRUE(without.JpegMarkers.empty()) << name << ": " << without.JpegMarkers.size() << " segments";
  }
}

// A PNG source with soft transparency keeps it in the PNG, WebP and AVIF
// files by default (--keep-alpha); --no-keep-alpha writes them composited
// over the background, as the JPG always is.
TEST(CliWebFormats, KeepAlphaOptionDecidesTransparency) {
  test::TScratchDir dir;
  test::TPngFixture f;
  f.Width = 24;
  f.Height = 16;
  f.ColorType = 6;  // RGBA
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x) f.Samples.insert(f.Samples.end(), {200, 40, 90, std::uint16_t(x * 11)});
  test::WriteAll(dir / "logo.png", test::MakePng(f));
  const std::vector<std::string> types{"-t", "jpg,png,webp,avif"};
  std::vector<std::string> kept{(dir / "logo.png").string(), "--keep-alpha", "-o", (dir / "kept").string()};
  std::vector<std::string> flat{(dir / "logo.png").string(), "--no-keep-alpha", "-o", (dir / "flat").string()};
  kept.insert(kept.end(), types.begin(), types.end());
  flat.insert(flat.end(), types.begin(), types.end());
  ASSERT_EQ(RunWebCli(dir, kept).ExitCode, 0);
  ASSERT_EQ(RunWebCli(dir, flat).ExitCode, 0);
  for (const char* name : {"logo.png", "logo.webp", "logo.avif"}) {
    TIOParamsVals params;
    EXPECT_TRUE(ReadImageFile(dir / "kept" / name, params).HasAlpha()) << name;
    EXPECT_FALSE(ReadImageFile(dir / "flat" / name, params).HasAlpha()) << name;
  }
  TIOParamsVals params;
  EXPECT_FALSE(ReadImageFile(dir / "kept" / "logo.jpg", params).HasAlpha());
  EXPECT_EQ(test::ReadAll(dir / "kept" / "logo.jpg"), test::ReadAll(dir / "flat" / "logo.jpg"));
}

// --png-smallest, or PNG_smallest in the settings file, writes a smaller PNG
// with the same pixels; --no-png-smallest overrides the file.
TEST(CliWebFormats, PngSmallestFromOptionOrSettingsFile) {
  test::TScratchDir dir;
  test::TPngFixture f;
  f.Width = 120;
  f.Height = 80;
  for (int y = 0; y < f.Height; ++y)
    for (int x = 0; x < f.Width; ++x) {
      const std::uint16_t v = x % 16 == 0 || y % 10 == 0 ? 150 : x > 40 && x < 70 ? 60 : 250;
      f.Samples.insert(f.Samples.end(), {v, v, std::uint16_t(255 - v / 2)});
    }
  test::WriteAll(dir / "chart.png", test::MakePng(f));
  const std::string ini = "[Web formats]\nPNG_smallest=1\n";
  test::WriteAll(dir / "s.ini", Bytes(ini.begin(), ini.end()));
  const std::string source = (dir / "chart.png").string(), settings = (dir / "s.ini").string();
  auto run = [&](const char* out, std::vector<std::string> options) {
    std::vector<std::string> args{source, "-t", "png", "-o", (dir / out).string()};
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_EQ(RunWebCli(dir, args).ExitCode, 0) << out;
    return test::ReadAll(dir / out / "chart.png");
  };
  const Bytes plain = run("plain", {});
  const Bytes smallest = run("smallest", {"--png-smallest"});
  EXPECT_LT(smallest.size(), plain.size());
  EXPECT_EQ(run("file", {"--settings", settings}), smallest);
  EXPECT_EQ(run("overridden", {"--settings", settings, "--no-png-smallest"}), plain);
  TIOParamsVals a, b;
  EXPECT_EQ(ReadImageFile(dir / "smallest" / "chart.png", a), ReadImageFile(dir / "plain" / "chart.png", b));
}

// -t jxl with its options writes the batch engine's bytes, a file that reads
// back at the source's size; --jxl-lossless gives the exact pixels.
TEST(CliJxl, OptionsWriteTheEnginesBytes) {
  test::TScratchDir dir;
  WriteSource(dir / "p.jpg");
  const TWebRun r = RunWebCli(dir, {(dir / "p.jpg").string(), "-t", "jxl", "--jxl-quality", "40", "--jxl-effort",
                                    "3", "--no-jxl-lossless-jpeg", "-o", (dir / "out").string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  TCompressionSettings s;
  s.JXL_quality = 40;
  s.JXL_effort = 3;
  s.JXL_lossless_JPEG = false;
  test::TScratchDir engine;
  TBatchJob job{{{dir.Path().string() + "/", "p.jpg"}}, engine.Path().string(), TOutputFormat::JXL, s, {}, {}};
  ASSERT_EQ(RunBatch(job, {}).Succeeded, 1);
  EXPECT_EQ(test::ReadAll(dir / "out" / "p.jxl"), test::ReadAll(engine / "p.jxl"));
  TIOParamsVals params;
  const TBitmap back = ReadImageFile(dir / "out" / "p.jxl", params);
  EXPECT_EQ(back.Width(), 30);
  EXPECT_EQ(back.Height(), 20);

  ASSERT_EQ(RunWebCli(dir, {(dir / "p.jpg").string(), "-t", "jxl", "--jxl-lossless", "--no-jxl-lossless-jpeg",
                            "-o", (dir / "lossless").string()})
                .ExitCode,
            0);
  TIOParamsVals a, b;
  EXPECT_EQ(ReadImageFile(dir / "lossless" / "p.jxl", a), ReadImageFile(dir / "p.jpg", b));
}

// A JPEG source is recompressed without loss by default, and its line says
// so; resized, or with the setting off (on the line or in a settings file),
// its pixels are encoded and the line gives the SSIM.
TEST(CliJxl, JpegSourceRecompressedUnlessEditedOrTurnedOff) {
  test::TScratchDir dir;
  WriteSource(dir / "p.jpg");
  const std::string recompressed =
      CliOutput(dir, {(dir / "p.jpg").string(), "-t", "jxl", "-o", (dir / "out").string()});
  EXPECT_NE(recompressed.find("p.jxl (") , std::string::npos) << recompressed;
  EXPECT_NE(recompressed.find(", lossless (JPEG recompressed))"), std::string::npos) << recompressed;

  const std::string ini = "[Web formats]\nJXL_lossless_JPEG=0\n";
  test::WriteAll(dir / "s.ini", Bytes(ini.begin(), ini.end()));
  const std::vector<std::vector<std::string>> encoded{
      {"--no-jxl-lossless-jpeg"}, {"--settings", (dir / "s.ini").string()}, {"--resize", "15x"}};
  for (const auto& extra : encoded) {
    std::vector<std::string> args{(dir / "p.jpg").string(), "-t", "jxl", "-o", (dir / "pixels").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string line = CliOutput(dir, args);
    EXPECT_EQ(line.find("JPEG recompressed"), std::string::npos) << extra[0] << ": " << line;
    EXPECT_NE(line.find("SSIM "), std::string::npos) << extra[0] << ": " << line;
  }
}

// --json says which JPEG XL result was recompressed from the JPEG's own data:
// true for the unchanged JPEG source, false once it was resized and for
// every other type.
TEST(CliJxl, JsonMarksTheRecompressedResult) {
  test::TScratchDir dir;
  WriteSource(dir / "p.jpg");
  const auto recompressed = [&](const std::vector<std::string>& extra) {
    std::vector<std::string> args{(dir / "p.jpg").string(), "-t", "jxl,jpg", "--json", "-o", (dir / "out").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> flags;
    const std::string out = CliOutput(dir, args);
    for (std::size_t at = 0; (at = out.find("\"jpeg_recompressed\":", at)) != std::string::npos; ++at)
      flags.push_back(out.substr(at + 20, out.find_first_of(",}", at + 20) - at - 20));
    return flags;
  };
  EXPECT_EQ(recompressed({}), (std::vector<std::string>{"true", "false"}));
  EXPECT_EQ(recompressed({"--resize", "15x"}), (std::vector<std::string>{"false", "false"}));
}

}  // namespace
}  // namespace plumvex
