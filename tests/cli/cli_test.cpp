// Drives the built plumvex-cli binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "core/batch/batch_engine.h"
#include "core/batch/batch_summary.h"
#include "core/pipelines/jpeg_pipeline.h"
#include "core/pipelines/save_by_extension.h"
#include "core/platform/image_io.h"
#include "core/platform/size_text.h"
#include "support/comma_locale.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct TRun {
  int ExitCode;
  std::string Out, Err;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Text(const std::filesystem::path& p) {
  const Bytes b = test::ReadAll(p);
  return std::string(b.begin(), b.end());
}

// Runs the program with `args`; `env` ("NAME=value ...") is put before it.
TRun RunCli(const test::TScratchDir& dir, const std::vector<std::string>& args,
            const std::string& env = "") {
  std::string cmd = env + Quote(PLUMVEX_CLI_PATH);
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " >" + Quote((dir / "stdout.txt").string()) + " 2>" + Quote((dir / "stderr.txt").string());
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Text(dir / "stdout.txt"),
          Text(dir / "stderr.txt")};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Writes a small picture with the program's own writers (by extension).
void WritePicture(const std::filesystem::path& path, std::vector<TJpegMarker> markers = {}) {
  TBitmap b(24, 16, 24);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) b.SetPixelColor(x, y, RGB(std::uint8_t(x * 10), 80, std::uint8_t(y * 15)));
  TImageEnIO io;
  io.AttachBitmap(&b);
  ApplyJpegSettings(TCompressionSettings{}, io.Params);
  io.Params.JpegMarkers = std::move(markers);
  ASSERT_TRUE(SaveImageFile(io, path));
}

bool HasMarker(const Bytes& f, int code) {
  for (std::size_t i = 2; i + 4 <= f.size() && f[i] == 0xFF && f[i + 1] != 0xDA;
       i += 2 + (std::size_t(f[i + 2]) << 8 | f[i + 3]))
    if (f[i + 1] == code) return true;
  return false;
}

// One bad file must not stop the others: one stderr line per bad file naming
// it, the good ones written, and a non-zero exit code.
TEST(Cli, BadFilesAreReportedAndTheOthersWritten) {
  test::TScratchDir dir;
  WritePicture(dir / "x.y.png");
  test::WriteAll(dir / "broken.jpg", {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'});
  const TRun r = RunCli(dir, {(dir / "x.y.png").string(), (dir / "missing.png").string(),
                              (dir / "broken.jpg").string(), "-o", (dir / "out").string()});
  EXPECT_EQ(r.ExitCode, 1);
  const auto errors = Lines(r.Err);
  ASSERT_EQ(errors.size(), 2u) << r.Err;
  EXPECT_NE(errors[0].find("missing.png"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("broken.jpg"), std::string::npos) << errors[1];
  // The base name keeps everything before the last full stop.
  TImageEnIO check;
  EXPECT_EQ(check.LoadFromFile(dir / "out" / "x.y.jpg").Width(), 24);
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "broken.jpg"));
}

// Sizes for people follow the user's decimal separator; the JSON lines are
// for machines and keep plain numbers whatever the locale.
TEST(Cli, PlainSizesFollowTheLocaleAndJsonDoesNot) {
  test::TScratchDir dir;
  const auto comma = test::FindCommaLocale(dir.Path());
  if (!comma) GTEST_SKIP() << "no comma locale and no localedef";
  WritePicture(dir / "p.jpg");
  const TRun plain = RunCli(dir, {(dir / "p.jpg").string(), "-t", "png", "-o", (dir / "out").string()},
                            comma->ShellEnvironment());
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
  const std::filesystem::path written = dir / "out" / "p.png";
  const std::string size = FileSizeText(written, ",");
  ASSERT_NE(size.find(','), std::string::npos) << "pick a picture whose size has tenths: " << size;
  // The summary line follows the user's separator too.
  TBatchTotals totals;
  TBatchFileResult result;
  result.Ok = true;
  result.SourceBytes = std::filesystem::file_size(dir / "p.jpg");
  result.Bytes = std::filesystem::file_size(written);
  totals.Add(result);
  const std::string summary = BatchSummaryText(totals, ",");
  ASSERT_NE(summary.find(','), std::string::npos) << summary;
  EXPECT_EQ(Lines(plain.Out), (std::vector<std::string>{(dir / "p.jpg").string() + " -> " +
                                                             written.string() + " (" + size + ", lossless)",
                                                         summary}));
  const TRun json = RunCli(dir, {(dir / "p.jpg").string(), "-t", "png", "--json", "-o", (dir / "out").string()},
                           comma->ShellEnvironment());
  ASSERT_EQ(json.ExitCode, 0) << json.Err;
  EXPECT_NE(json.Out.find("\"bytes\":" + std::to_string(std::filesystem::file_size(written)) + ","),
            std::string::npos) << json.Out;
}

// A JPEG source keeps its COM and EXIF segments in the result; the progressive
// switch reaches the writer.
TEST(Cli, CarriesMarkersAndHonoursProgressiveSwitch) {
  test::TScratchDir dir;
  WritePicture(dir / "photo.jpg", {{0xE1, {'E', 'x', 'i', 'f', 0, 0}}, {0xFE, {'h', 'i'}}});
  TRun r = RunCli(dir, {(dir / "photo.jpg").string(), "-o", (dir / "out").string(),
                        "--no-progressive", "--jpg-quality=90"});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  Bytes f = test::ReadAll(dir / "out" / "photo.jpg");
  EXPECT_TRUE(HasMarker(f, 0xE1));
  EXPECT_TRUE(HasMarker(f, 0xFE));
  EXPECT_TRUE(HasMarker(f, 0xC0));
  r = RunCli(dir, {(dir / "photo.jpg").string(), "-o", (dir / "out").string(), "--progressive"});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_TRUE(HasMarker(test::ReadAll(dir / "out" / "photo.jpg"), 0xC2));
}

struct UsageCase {
  std::vector<std::string> Args;
  const char* Expect;  // part of the one error line
};
// Prints a case by its fields, so that its test name reads the same in every run.
void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << "Args=" << ::testing::PrintToString(c.Args) << " Expect=" << (c.Expect ? c.Expect : "");
}

class CliUsage : public ::testing::TestWithParam<UsageCase> {};

// Values outside a setting's range are refused with the option and its range,
// before any file is touched.
TEST_P(CliUsage, RefusesWithExitCode2) {
  test::TScratchDir dir;
  std::vector<std::string> args = GetParam().Args;
  const TRun r = RunCli(dir, args);
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find(GetParam().Expect), std::string::npos) << r.Err;
  EXPECT_FALSE(std::filesystem::exists(dir / "o"));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsage,
    ::testing::Values(UsageCase{{"a.png", "-o", "o", "--jpg-quality", "0"}, "--jpg-quality must be a whole number from 1 to 100"},
                      UsageCase{{"a.png", "-o", "o", "--jpg-quality=101"}, "from 1 to 100"},
                      UsageCase{{"a.png", "-o", "o", "--jpg-quality", "7x"}, "--jpg-quality"},
                      UsageCase{{"a.png", "-o", "o", "--jpg-smooth", "-1"}, "--jpg-smooth must be a whole number from 0 to 100"},
                      UsageCase{{"a.png", "-o", "o", "--jpg-smooth"}, "--jpg-smooth needs a value"},
                      UsageCase{{"a.png"}, "-o DIR"},
                      UsageCase{{"a.png", "-o", "o", "--bogus"}, "unknown option --bogus"},
                      UsageCase{{"a.png", "-o", "o", "--gif-colors", "3"}, "--gif-colors must be one of 2, 4, 8, 16, 32, 64, 128, 256"},
                      UsageCase{{"a.png", "-o", "o", "--png-colors=512"}, "--png-colors must be one of 2, 4"},
                      UsageCase{{"a.png", "-o", "o", "--tif-compression", "lzw"}, "--tif-compression must be one of none, packbits, g3-1d, g3-2d, g4"},
                      UsageCase{{"a.png", "-o", "o", "--tif-dpi", "0"}, "--tif-dpi must be a whole number from 1 to 10000"},
                      UsageCase{{"a.png", "-o", "o", "--tif-dpi", "300,10001"}, "--tif-dpi must be a whole number from 1 to 10000"},
                      UsageCase{{"a.png", "-o", "o", "--tif-dpi", "1,2,3"}, "--tif-dpi must be X or X,Y"},
                      UsageCase{{"a.png", "-o", "o", "-t", "jpg,bmp"}, "-t must be a comma-separated list of jpg, gif, png, tif"},
                      UsageCase{{"a.png", "-o", "o", "-j", "0"}, "-j must be a whole number from 1 to 256"},
                      UsageCase{{"a.png", "-o", "o", "--json=1"}, "--json takes no value"},
                      UsageCase{{"a.png", "-o", "o", "--tif-compression=g4", "--no-tif-bw"}, "works only with black-and-white"},
                      UsageCase{{"a.png", "-o", "o", "--settings", "no-such.ini"}, "--settings"},
                      UsageCase{{"a.png", "-o", "o", "--target-size", "0"}, "--target-size must be a size in bytes"},
                      UsageCase{{"a.png", "-o", "o", "--target-size=200X"}, "--target-size must be a size in bytes"},
                      UsageCase{{"a.png", "-o", "o", "--target-size", "-5K"}, "(got \"-5K\")"},
                      UsageCase{{"a.png", "-o", "o", "--target-size", "K"}, "--target-size"},
                      UsageCase{{"a.png", "-o", "o", "--target-size"}, "--target-size needs a value"}));

TEST(Cli, HelpAndVersion) {
  test::TScratchDir dir;
  TRun r = RunCli(dir, {"--help"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_NE(r.Out.find("--jpg-quality"), std::string::npos);
  EXPECT_NE(r.Out.find("--target-size SIZE"), std::string::npos);
  for (const char* key : {"ssim", "psnr", "target", "target_met", "target_setting"})
    EXPECT_NE(r.Out.find(key), std::string::npos) << key;
  r = RunCli(dir, {"--version"});
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_NE(r.Out.find(PLUMVEX_VERSION), std::string::npos);
}

// `make run` depends on the generated sample being readable.
TEST(Cli, MakesAReadableSample) {
  test::TScratchDir dir;
  const TRun r = RunCli(dir, {"--make-sample", (dir / "s.png").string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  TImageEnIO check;
  EXPECT_EQ(check.LoadFromFile(dir / "s.png").Width(), 640);
}

// ---- All four types through the batch engine ----

constexpr const char* kEpoch = "1700000000";

// What the CLI stamps into TIFF files when SOURCE_DATE_EPOCH is kEpoch.
std::tm EpochTime() {
  const std::time_t t = std::atoll(kEpoch);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm;
}

// A run whose TIFF DateTime stamps are fixed, so files can be compared.
TRun RunCliAt(const test::TScratchDir& dir, const std::vector<std::string>& args) {
  return RunCli(dir, args, std::string("SOURCE_DATE_EPOCH=") + kEpoch + " ");
}

// Every file of a folder with its bytes.
std::map<std::string, Bytes> FolderContent(const std::filesystem::path& dir) {
  std::map<std::string, Bytes> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    files[e.path().filename().string()] = test::ReadAll(e.path());
  return files;
}

// A few sources, two of them sharing a base name (so one destination gets two
// writes, and the later one must win however the work is spread).
std::vector<std::string> MakeSources(const test::TScratchDir& dir) {
  std::filesystem::create_directories(dir / "in" / "b");
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i) {
    const auto p = dir / "in" / ("pic" + std::to_string(i) + ".jpg");
    WritePicture(p, {{0xFE, {'n', static_cast<unsigned char>('0' + i)}}});
    files.push_back(p.string());
  }
  WritePicture(dir / "in" / "b" / "pic1.jpg");
  files.push_back((dir / "in" / "b" / "pic1.jpg").string());
  return files;
}

// Guards the parallel run: -j 2 must write exactly what -j 1 writes,
// including which source keeps a shared destination (the first; the later one
// fails), and what the batch engine itself writes for the same settings.
TEST(CliBatch, ParallelRunWritesTheSameBytesAsSequentialAndTheEngine) {
  test::TScratchDir dir;
  const std::vector<std::string> files = MakeSources(dir);
  std::vector<std::string> common = files;
  for (const char* a : {"--gif-colors", "16", "--gif-dither", "--png-colors", "8"})
    common.push_back(a);
  auto one = common, two = common;
  one.insert(one.end(), {"-j", "1", "-o", (dir / "one").string()});
  two.insert(two.end(), {"-j2", "-o", (dir / "two").string()});
  // in/b/pic1.jpg maps to the results of in/pic1.jpg: refused, so exit 1.
  ASSERT_EQ(RunCliAt(dir, one).ExitCode, 1);
  ASSERT_EQ(RunCliAt(dir, two).ExitCode, 1);
  const auto seq = FolderContent(dir / "one");
  EXPECT_EQ(seq.size(), 20u);  // five base names, four types
  EXPECT_EQ(seq, FolderContent(dir / "two"));

  TCompressionSettings settings;
  settings.GIF_colors = 3;
  settings.GIF_differing = true;
  settings.PNG_colors = 2;
  settings.Losless_PNG = false;
  for (TOutputFormat type : {TOutputFormat::JPG, TOutputFormat::GIF, TOutputFormat::PNG,
                              TOutputFormat::TIF}) {
    TBatchJob job;
    for (const auto& f : std::vector<std::string>(files.begin(), files.end() - 1))
      job.Files.push_back({std::filesystem::path(f).parent_path().string() + "/",
                           std::filesystem::path(f).filename().string()});
    job.DestFolder = (dir / "engine").string();
    job.FileType = type;
    job.Settings = settings;
    std::filesystem::create_directories(dir / "engine");
    EXPECT_EQ(RunBatch(job, {}, EpochTime).Succeeded, 5);
  }
  EXPECT_EQ(FolderContent(dir / "engine"), seq);
}

// A minimal reader for the flat objects --json prints: string, number, true,
// false and null values. Fails the test on anything else.
std::map<std::string, std::string> ParseFlatJson(const std::string& line) {
  std::map<std::string, std::string> out;
  std::size_t i = 0;
  auto expect = [&](char c) {
    EXPECT_LT(i, line.size());
    EXPECT_EQ(line[i], c) << line << " at " << i;
    ++i;
  };
  auto str = [&]() {
    std::string s;
    expect('"');
    while (i < line.size() && line[i] != '"') {
      if (line[i] == '\\') {
        const char e = line[++i];
        if (e == 'u') {
          s += "\\u" + line.substr(i + 1, 4);
          i += 5;
          continue;
        }
        s += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      } else {
        EXPECT_GE(static_cast<unsigned char>(line[i]), 0x20) << "raw control character";
        s += line[i];
      }
      ++i;
    }
    expect('"');
    return s;
  };
  expect('{');
  while (i < line.size() && line[i] != '}') {
    const std::string key = str();
    expect(':');
    if (line[i] == '"') {
      out[key] = str();
    } else {
      const std::size_t end = line.find_first_of(",}", i);
      out[key] = line.substr(i, end - i);
      i = end;
    }
    if (line[i] == ',') ++i;
  }
  expect('}');
  EXPECT_EQ(i, line.size()) << line;
  return out;
}

// Guards the --json contract: one object per output with every key, file
// names with quotes, backslashes and stray bytes escaped into valid JSON.
TEST(CliBatch, JsonLinesParseWithEveryKey) {
  test::TScratchDir dir;
  const auto odd = dir / "a \"q\" \\ \xff.png";
  WritePicture(odd.string() + ".jpg");
  std::filesystem::rename(odd.string() + ".jpg", odd);  // a JPEG named .png: refused by its magic
  WritePicture(dir / "good.jpg");
  const TRun r = RunCliAt(dir, {(dir / "good.jpg").string(), odd.string(), "-t", "png,tif",
                                "--json", "-o", (dir / "out").string()});
  EXPECT_EQ(r.ExitCode, 1);
  auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 5u) << r.Out;  // four outputs and the summary
  const auto summary = ParseFlatJson(lines.back());
  EXPECT_EQ(summary.at("summary"), "true");
  EXPECT_EQ(summary.at("done"), "2");
  EXPECT_EQ(summary.at("failed"), "2");
  lines.pop_back();
  for (const auto& line : lines) {
    const auto obj = ParseFlatJson(line);
    for (const char* key : {"source", "type", "destination", "ok", "bytes", "width", "height", "error"})
      EXPECT_EQ(obj.count(key), 1u) << key << " missing in " << line;
  }
  const auto good = ParseFlatJson(lines[0]);
  EXPECT_EQ(good.at("type"), "png");
  EXPECT_EQ(good.at("ok"), "true");
  EXPECT_EQ(good.at("width"), "24");
  EXPECT_EQ(good.at("height"), "16");
  EXPECT_EQ(good.at("error"), "null");
  EXPECT_EQ(good.at("bytes"), std::to_string(std::filesystem::file_size(dir / "out" / "good.png")));
  EXPECT_EQ(ParseFlatJson(lines[1]).at("type"), "tif");
  const auto bad = ParseFlatJson(lines[2]);
  EXPECT_EQ(bad.at("ok"), "false");
  EXPECT_NE(bad.at("error"), "null");
  EXPECT_NE(bad.at("source").find("a \"q\" \\ \\ufffd.png"), std::string::npos) << bad.at("source");
}

// Guards --settings: the file's Parameters apply, and options on the line
// override them whatever their position.
TEST(CliBatch, SettingsFileWithOverride) {
  test::TScratchDir dir;
  WritePicture(dir / "p.jpg");
  const std::string ini = "[Parameters]\nJPG_quality=10\nGIF_colors=0\nTIF_bw=0\n";
  test::WriteAll(dir / "s.ini", Bytes(ini.begin(), ini.end()));
  const TRun r = RunCliAt(dir, {"--jpg-quality", "90", (dir / "p.jpg").string(), "--settings",
                                (dir / "s.ini").string(), "-o", (dir / "out").string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;

  TCompressionSettings expected;
  expected.JPG_quality = 90;  // the line wins over the file's 10
  expected.GIF_colors = 0;    // from the file
  expected.TIF_bw = false;    // from the file
  test::TScratchDir engine;
  for (TOutputFormat type : {TOutputFormat::JPG, TOutputFormat::GIF, TOutputFormat::TIF}) {
    TBatchJob job{{{dir.Path().string() + "/", "p.jpg"}}, engine.Path().string(), type, expected, {}, {}};
    ASSERT_EQ(RunBatch(job, {}, EpochTime).Succeeded, 1);
    const std::string name = "p" + std::string(FormatOf(type).Extension);
    EXPECT_EQ(test::ReadAll(dir / "out" / name), test::ReadAll(engine / name)) << name;
  }
}

// A settings file value outside its range is refused before anything runs,
// naming the key and its range.
TEST(CliBatch, SettingsFileOutOfRangeIsRefused) {
  test::TScratchDir dir;
  WritePicture(dir / "p.jpg");
  const std::string ini = "[Parameters]\nTIF_xdpi=0\n";
  test::WriteAll(dir / "s.ini", Bytes(ini.begin(), ini.end()));
  const TRun r = RunCli(dir, {(dir / "p.jpg").string(), "--settings", (dir / "s.ini").string(),
                              "-o", (dir / "out").string()});
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find("TIF_xdpi must be from 1 to 10000"), std::string::npos) << r.Err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

// The mend against overwriting sources reaches the command line too: writing
// into the sources' own folder leaves a same-named JPEG source intact.
TEST(CliBatch, NeverOverwritesASource) {
  test::TScratchDir dir;
  WritePicture(dir / "p.jpg", {{0xFE, {'k', 'e', 'e', 'p'}}});
  const Bytes before = test::ReadAll(dir / "p.jpg");
  const TRun r = RunCli(dir, {(dir / "p.jpg").string(), "-t", "jpg,gif", "-o", dir.Path().string()});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(test::ReadAll(dir / "p.jpg"), before);
  EXPECT_TRUE(std::filesystem::exists(dir / "p.gif"));
  EXPECT_NE(r.Err.find("source file"), std::string::npos) << r.Err;
}


// Messages that once misled: each names what went wrong, and a file name's
// control characters reach the terminal escaped. "@/" in an argument or an
// expected text stands for the scratch folder.
struct TMessageCase {
  const char* Name;
  void (*Prepare)(const test::TScratchDir& dir);
  std::vector<std::string> Args;
  int ExitCode;
  std::string Expected;   // in stderr, or in stdout when it starts with "out:"
  std::string Forbidden;  // in neither
};
void PrintTo(const TMessageCase& c, std::ostream* os) { *os << c.Name; }

std::string InDir(const test::TScratchDir& dir, std::string s) {
  for (std::size_t at; (at = s.find("@/")) != std::string::npos;) s.replace(at, 2, dir.Path().string() + "/");
  return s;
}

class CliMessages : public ::testing::TestWithParam<TMessageCase> {};

TEST_P(CliMessages, SayWhatHappened) {
  const TMessageCase& c = GetParam();
  test::TScratchDir dir;
  c.Prepare(dir);
  std::vector<std::string> args;
  for (const std::string& a : c.Args) args.push_back(InDir(dir, a));
  const TRun r = RunCli(dir, args);
  EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Err;
  const bool inOut = c.Expected.rfind("out:", 0) == 0;
  const std::string expected = InDir(dir, inOut ? c.Expected.substr(4) : c.Expected);
  EXPECT_NE((inOut ? r.Out : r.Err).find(expected), std::string::npos) << r.Out << r.Err;
  EXPECT_EQ((r.Out + r.Err).find(c.Forbidden), std::string::npos) << r.Out << r.Err;
}

INSTANTIATE_TEST_SUITE_P(
    , CliMessages,
    ::testing::Values(
        TMessageCase{"FolderWithoutPictures",
                     [](const test::TScratchDir& d) { std::filesystem::create_directory(d / "d.jpg"); },
                     {"@/d.jpg", "-o", "@/out"}, 1, "plumvex-cli: no pictures in @/d.jpg\n", "->"},
        // ... and counted as a failed input by the summary
        TMessageCase{"FolderWithoutPicturesInTheSummary",
                     [](const test::TScratchDir& d) { std::filesystem::create_directory(d / "d.jpg"); },
                     {"@/d.jpg", "-o", "@/out"}, 1, "out:0 done, 1 failed, 0 skipped", "->"},
        TMessageCase{"SettingsFolder",
                     [](const test::TScratchDir& d) { std::filesystem::create_directory(d / "s.ini"); },
                     {"@/p.jpg", "--settings", "@/s.ini", "-o", "@/out"}, 2,
                     "@/s.ini: not a regular file", "no such file"},
        TMessageCase{"SettingsPipe",
                     [](const test::TScratchDir& d) { ASSERT_EQ(::mkfifo((d / "s.ini").c_str(), 0644), 0); },
                     {"@/p.jpg", "--settings", "@/s.ini", "-o", "@/out"}, 2,
                     "@/s.ini: not a regular file", "no such file"},
        TMessageCase{"ControlCharactersInAName", [](const test::TScratchDir&) {},
                     {"@/red\x1b[31mline\rnext.png", "-o", "@/out"}, 1,
                     "@/red\\x1B[31mline\\x0Dnext.png", "\x1b"},
        TMessageCase{"TargetBelowAKilobyte",
                     [](const test::TScratchDir& d) { WritePicture(d / "p.jpg"); },
                     {"@/p.jpg", "-t", "jpg", "--target-size", "1", "-o", "@/out"}, 0,
                     "out:Target 1 byte missed by ", "Target 0 Kb"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace plumvex
