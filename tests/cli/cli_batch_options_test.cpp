// The batch options on the command line (never bigger, suffix, dates, fit),
// their refusals, and --watch with a picture copied in slowly.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/image_reader.h"
#include "core/platform/size_text.h"
#include "support/fixture_bmp.h"
#include "support/fixture_png.h"
#include "support/test_files.h"

namespace plumvex {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

struct TRun {
  int ExitCode;
  std::string Out, Err;
};

std::string Text(const fs::path& p) {
  std::error_code ec;
  if (!fs::exists(p, ec)) return "";
  const Bytes b = test::ReadAll(p);
  return std::string(b.begin(), b.end());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Starts the program with `args`, its output going to files in `dir`.
pid_t Start(const test::TScratchDir& dir, const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(PLUMVEX_CLI_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(PLUMVEX_CLI_PATH, argv.data());
    ::_exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TRun RunCliWith(const test::TScratchDir& dir, const std::vector<std::string>& args) {
  const int code = Wait(Start(dir, args));
  return {code, Text(dir / "stdout.txt"), Text(dir / "stderr.txt")};
}

// A few hundred bytes of PNG: any JPG made from it is larger.
Bytes TinyPng() {
  test::TPngFixture f;
  f.Width = 4;
  f.Height = 3;
  for (int i = 0; i < 12; ++i) f.Samples.insert(f.Samples.end(), {std::uint16_t(i * 20), 90, 200});
  return test::MakePng(f);
}

// An uncompressed BMP of 40 x 20 pixels: every JPG of it is smaller.
Bytes WideBmp() {
  test::TBmpFixture f;
  f.Width = 40;
  f.Height = 20;
  f.Pixels.assign(std::size_t(120) * 20, 0);
  for (std::size_t i = 0; i < f.Pixels.size(); ++i) f.Pixels[i] = std::uint8_t(60 + i % 3 * 50);
  return test::MakeBmp(f);
}

TBitmap ReadBack(const fs::path& path) {
  TIOParamsVals params;
  return ReadImageFile(path, params);
}

// Guards against an option parsed but not passed on: every one of them shows
// in the files, the lines and the summary of one run.
TEST(CliBatchOptions, EveryOptionReachesTheFiles) {
  test::TScratchDir dir;
  test::WriteAll(dir / "tiny.png", TinyPng());
  test::WriteAll(dir / "wide.bmp", WideBmp());
  const struct timespec times[2] = {{1200000000, 0}, {1200000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "wide.bmp").c_str(), times, 0), 0);
  const TRun r = RunCliWith(dir, {(dir / "tiny.png").string(), (dir / "wide.bmp").string(), "-t", "jpg",
                           "--skip-if-larger", "--suffix", "_w", "--keep-dates", "--fit", "10",
                           "-o", (dir / "out").string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "out")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"wide_w.jpg"});
  const TBitmap fitted = ReadBack(dir / "out" / "wide_w.jpg");
  EXPECT_EQ(fitted.Width(), 10);
  EXPECT_EQ(fitted.Height(), 5);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "out" / "wide_w.jpg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec, 1200000000);

  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 3u) << r.Out;
  EXPECT_EQ(lines[0].rfind((dir / "tiny.png").string() + ": skipped, the result (", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(") is not smaller than the original (" + SizeText(fs::file_size(dir / "tiny.png")) + ")"),
            std::string::npos) << lines[0];
  EXPECT_EQ(lines[2].rfind("1 done, 0 failed, 1 skipped; " + SizeText(fs::file_size(dir / "wide.bmp")) + " before, ", 0),
            0u) << lines[2];
}

TEST(CliBatchOptions, JsonMarksASkippedResult) {
  test::TScratchDir dir;
  test::WriteAll(dir / "tiny.png", TinyPng());
  const TRun r = RunCliWith(dir, {(dir / "tiny.png").string(), "-t", "jpg", "--skip-if-larger", "--json",
                           "-o", (dir / "out").string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 2u) << r.Out;
  EXPECT_NE(lines[0].find("\"ok\":true"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"skipped\":true,\"source_bytes\":" + std::to_string(fs::file_size(dir / "tiny.png"))),
            std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"skip_reason\":\"not_smaller\""), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "{\"summary\":true,\"done\":0,\"failed\":0,\"skipped\":1,\"bytes_before\":0,"
                      "\"bytes_after\":0,\"saving_percent\":null}");
  EXPECT_FALSE(fs::exists(dir / "out" / "tiny.jpg"));
}

// What a run with a settings file whose Batch section turns every option on
// writes, with options on the line that turn them off again.
struct TBatchSectionCase {
  const char* Name;
  std::vector<std::string> Line;  // options after --settings
  const char* File;               // the one result's name
  int Width;                      // its width (the source is 40 wide; the box fits 10)
  bool DateKept;
};
void PrintTo(const TBatchSectionCase& c, std::ostream* os) { *os << c.Name; }

class CliBatchSection : public ::testing::TestWithParam<TBatchSectionCase> {};

// Guards against the settings file's Batch section being ignored by the
// command line, or winning over an option on the line.
TEST_P(CliBatchSection, AppliesAndTheLineWins) {
  test::TScratchDir dir;
  test::WriteAll(dir / "wide.bmp", WideBmp());
  const struct timespec times[2] = {{1200000000, 0}, {1200000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "wide.bmp").c_str(), times, 0), 0);
  const std::string ini = "[Batch]\nSuffix=_web\nKeep_dates=1\nFit=1\nFit_width=10\nFit_height=10\n";
  test::WriteAll(dir / "s.ini", Bytes(ini.begin(), ini.end()));
  std::vector<std::string> args{(dir / "wide.bmp").string(), "-t", "png", "-o", (dir / "out").string(),
                                "--settings", (dir / "s.ini").string()};
  args.insert(args.end(), GetParam().Line.begin(), GetParam().Line.end());
  const TRun r = RunCliWith(dir, args);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const fs::path result = dir / "out" / GetParam().File;
  ASSERT_TRUE(fs::exists(result)) << r.Out;
  EXPECT_EQ(ReadBack(result).Width(), GetParam().Width);
  struct stat info {};
  ASSERT_EQ(::stat(result.c_str(), &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec == 1200000000, GetParam().DateKept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBatchSection,
    ::testing::Values(TBatchSectionCase{"FileAlone", {}, "wide_web.png", 10, true},
                      TBatchSectionCase{"SuffixOnTheLine", {"--suffix", "_x"}, "wide_x.png", 10, true},
                      TBatchSectionCase{"NoSuffix", {"--suffix", ""}, "wide.png", 10, true},
                      TBatchSectionCase{"NoFit", {"--no-fit"}, "wide_web.png", 40, true},
                      TBatchSectionCase{"OtherFit", {"--fit", "20"}, "wide_web.png", 20, true},
                      TBatchSectionCase{"NoDates", {"--no-keep-dates"}, "wide_web.png", 10, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The file's "never bigger" is on unless the line turns it off.
TEST(CliBatchSection, SkipIfLargerFromTheFileUnlessTurnedOff) {
  test::TScratchDir dir;
  test::WriteAll(dir / "tiny.png", TinyPng());
  const std::string ini = "[Batch]\nSkip_larger=1\n";
  test::WriteAll(dir / "s.ini", Bytes(ini.begin(), ini.end()));
  const std::vector<std::string> args{(dir / "tiny.png").string(), "-t", "jpg", "-o", (dir / "out").string(),
                                      "--settings", (dir / "s.ini").string()};
  ASSERT_EQ(RunCliWith(dir, args).ExitCode, 0);
  EXPECT_FALSE(fs::exists(dir / "out" / "tiny.jpg"));
  std::vector<std::string> off = args;
  off.push_back("--no-skip-if-larger");
  ASSERT_EQ(RunCliWith(dir, off).ExitCode, 0);
  EXPECT_TRUE(fs::exists(dir / "out" / "tiny.jpg"));
}

struct TUsageCase {
  const char* Name;
  std::vector<std::string> Args;
  const char* Message;
};
void PrintTo(const TUsageCase& c, std::ostream* os) { *os << c.Name; }

class CliBatchUsage : public ::testing::TestWithParam<TUsageCase> {};

// Guards against a value that would write outside the folder, fit to nothing
// or watch without a destination being taken silently.
TEST_P(CliBatchUsage, IsRefusedWithExitCode2) {
  test::TScratchDir dir;
  const TRun r = RunCliWith(dir, GetParam().Args);
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Err.find(GetParam().Message), std::string::npos) << r.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBatchUsage,
    ::testing::Values(
        TUsageCase{"FitZero", {"a.png", "-o", "o", "--fit", "0x10"}, "--fit must be WIDTHxHEIGHT or a long edge, each from 1 to 65535"},
        TUsageCase{"FitWord", {"a.png", "-o", "o", "--fit=big"}, "(got \"big\")"},
        TUsageCase{"SuffixWithFolder", {"a.png", "-o", "o", "--suffix", "/../x"}, "--suffix: a suffix must not hold a path separator"},
        TUsageCase{"WatchWithoutOutput", {"--watch", "in"}, "no output folder"},
        TUsageCase{"WatchWithFiles", {"a.png", "--watch", "in", "-o", "o"}, "--watch takes its pictures from its folder only"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Waits up to `limit` for `done`.
template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = 15s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

void Append(const fs::path& file, const Bytes& bytes, std::size_t from, std::size_t to) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, bytes.data() + from, to - from), ssize_t(to - from));
  ::close(fd);
}

// A picture copied in four parts with pauses is converted once, after its
// last part; a bad file is reported and the watch goes on; Ctrl-C ends it
// with 130 and the summary.
TEST(CliWatch, FileCopiedInPartsIsTakenOnceAfterItsLastPart) {
  test::TScratchDir dir;
  fs::create_directory(dir / "in");
  const pid_t pid = Start(dir, {"--watch", (dir / "in").string(), "-o", (dir / "out").string(), "-t", "png"});
  ASSERT_TRUE(WaitFor([&] { return Text(dir / "stderr.txt").find("watching") != std::string::npos; }))
      << Text(dir / "stderr.txt");

  const Bytes picture = WideBmp();
  const std::size_t parts = 4, part = picture.size() / parts;
  for (std::size_t i = 0; i < parts; ++i) {
    Append(dir / "in" / "slow.bmp", picture, i * part, i + 1 == parts ? picture.size() : (i + 1) * part);
    std::this_thread::sleep_for(300ms);
    if (i + 1 < parts) {
      ASSERT_FALSE(fs::exists(dir / "out" / "slow.png")) << "taken after part " << i + 1;
    }
  }
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "out" / "slow.png"); }));
  EXPECT_EQ(ReadBack(dir / "out" / "slow.png").Width(), 40);

  test::WriteAll(dir / "in" / "bad.png", {'n', 'o', 't'});
  ASSERT_TRUE(WaitFor([&] { return Text(dir / "stderr.txt").find("bad.png") != std::string::npos; }));
  test::WriteAll(dir / "in" / "after.bmp", picture);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "out" / "after.png"); }));
  std::this_thread::sleep_for(300ms);  // its line is written after the file

  ::kill(pid, SIGINT);
  EXPECT_EQ(Wait(pid), 130);
  const auto lines = Lines(Text(dir / "stdout.txt"));
  ASSERT_EQ(lines.size(), 3u) << Text(dir / "stdout.txt");
  EXPECT_EQ(lines[0].rfind((dir / "in" / "slow.bmp").string() + " -> ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind((dir / "in" / "after.bmp").string() + " -> ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("2 done, 1 failed, 0 skipped; ", 0), 0u) << lines[2];
}

}  // namespace
}  // namespace plumvex
