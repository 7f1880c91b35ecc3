// plumvex-cli as one worker of a larger job: shares, file lists, the
// manifest, re-runs that skip what is done, and the exit codes a job engine
// retries by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/pipelines/save_by_extension.h"
#include "core/platform/image_io.h"
#include "support/fixture_photo.h"
#include "support/test_files.h"

extern char** environ;

namespace plumvex {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& p) {
  if (!fs::exists(p)) return {};
  const std::vector<std::uint8_t> b = test::ReadAll(p);
  return std::string(b.begin(), b.end());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) lines.push_back(l);
  return lines;
}

// The manifest's lines, parsed.
std::vector<nlohmann::json> ManifestLines(const fs::path& manifest) {
  std::vector<nlohmann::json> lines;
  for (const std::string& l : Lines(FileText(manifest))) lines.push_back(nlohmann::json::parse(l));
  return lines;
}

// The manifest's lines that a kill did not cut short: a SIGKILL can stop a
// line's write() at a page boundary of the file, and the program reads such a
// line as unfinished too.
std::vector<nlohmann::json> WholeManifestLines(const fs::path& manifest) {
  std::vector<nlohmann::json> lines;
  for (const std::string& l : Lines(FileText(manifest))) {
    nlohmann::json line = nlohmann::json::parse(l, nullptr, false);
    if (!line.is_discarded()) lines.push_back(std::move(line));
  }
  return lines;
}

// source -> status of each manifest line, in order.
std::vector<std::pair<std::string, std::string>> Statuses(const std::vector<nlohmann::json>& lines) {
  std::vector<std::pair<std::string, std::string>> s;
  for (const auto& l : lines) s.emplace_back(l["source"].get<std::string>(), l["status"].get<std::string>());
  return s;
}

// The program started with its own pipes, for tests that watch or signal it.
class TCliProcess {
 public:
  // Starts the program with `args`; standard input is `stdinFile` (or
  // /dev/null), standard output a pipe of one page that the test reads (or
  // leaves full: a run that may not write its next line cannot finish),
  // standard error goes to `stderrFile`.
  TCliProcess(const std::vector<std::string>& args, const fs::path& stderrFile,
              const fs::path& stdinFile = "/dev/null") {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    ::fcntl(out[1], F_SETPIPE_SZ, 4096);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdinFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv{PLUMVEX_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, PLUMVEX_CLI_PATH, &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
    if (rc != 0) throw std::runtime_error("cannot start plumvex-cli");
  }
  ~TCliProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
  }

  void Signal(int signal) const {
    if (pid_ > 0) ::kill(pid_, signal);
  }

  // Reads standard output to its end, then waits; the exit code, or -signal.
  int Wait() {
    char buffer[4096];
    while (::read(out_, buffer, sizeof buffer) > 0) {
    }
    if (pid_ > 0) ::waitpid(pid_, &status_, 0);
    pid_ = -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -WTERMSIG(status_);
  }

  // Whether the program still runs; once it has ended, it is never signalled
  // again (its process id may belong to another process by then).
  bool Running() {
    if (pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = 0;
};

// How a run of the program ended.
struct TRun {
  int ExitCode;
  std::string Out, Err;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command line whose "CLI" word is the program.
TRun Shell(const test::TScratchDir& dir, const std::string& line) {
  std::string cmd = "CLI=" + Quote(PLUMVEX_CLI_PATH) + "; " + line;
  cmd = "( " + cmd + " ) >" + Quote((dir / "stdout.txt").string()) + " 2>" +
        Quote((dir / "stderr.txt").string());
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(dir / "stdout.txt"),
          FileText(dir / "stderr.txt")};
}

TRun Cli(const test::TScratchDir& dir, const std::vector<std::string>& args) {
  std::string line = "\"$CLI\"";
  for (const auto& a : args) line += " " + Quote(a);
  return Shell(dir, line);
}

// A picture of its own per `seed`, so that results mixed up between sources
// show.
void Picture(const fs::path& path, int seed, int width = 40, int height = 30) {
  fs::create_directories(path.parent_path());
  TBitmap b = test::MakePhotoLike(width, height);
  for (int x = 0; x < width; ++x) b.SetPixelColor(x, seed % height, RGB(std::uint8_t(seed * 37), 0, 255));
  TImageEnIO io;
  io.AttachBitmap(&b);
  ASSERT_TRUE(SaveImageFile(io, path));
}

// Every regular file under `root` by relative path with its bytes; scratch
// files of writes cut short (hidden names) are no result and are left out.
std::map<std::string, std::vector<std::uint8_t>> Tree(const fs::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.')
      files[e.path().lexically_relative(root).string()] = test::ReadAll(e.path());
  return files;
}

// A job of pictures in two folders, one name with a blank.
std::vector<fs::path> MakeJob(const test::TScratchDir& dir, int count) {
  std::vector<fs::path> sources;
  for (int i = 0; i < count; ++i) {
    const fs::path p = dir / "in" / (i % 3 == 0 ? "sub" : ".") /
                       ((i == 1 ? "a picture " : "p") + std::to_string(i) + (i % 2 ? ".png" : ".jpg"));
    Picture(p, i);
    sources.push_back(p.lexically_normal());
  }
  return sources;
}

// Four shards started by GNU parallel write exactly the files of one plain
// run, byte for byte, and each source is in exactly one shard's manifest.
TEST(CliWorker, FourShardsUnderGnuParallelWriteWhatOnePlainRunWrites) {
  test::TScratchDir dir;
  if (Shell(dir, "command -v parallel").ExitCode != 0)
    GTEST_SKIP() << "GNU parallel is not installed (scripts/install-deps installs it)";
  const std::vector<fs::path> sources = MakeJob(dir, 11);
  const std::string common = " -r " + Quote((dir / "in").string()) + " -t jpg,gif,png,tif";
  const TRun plain = Shell(dir, "SOURCE_DATE_EPOCH=1700000000 \"$CLI\"" + common + " -o " +
                                    Quote((dir / "plain").string()));
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
  const TRun shards = Shell(
      dir, "SOURCE_DATE_EPOCH=1700000000 parallel --will-cite -j4 \"$CLI\"" + common + " -o " +
               Quote((dir / "sharded").string()) + " --shard {}/4 --manifest " +
               Quote((dir / "m").string()) + "{}.jsonl ::: 1 2 3 4");
  ASSERT_EQ(shards.ExitCode, 0) << shards.Err;

  const auto expected = Tree(dir / "plain");
  ASSERT_EQ(expected.size(), 4 * sources.size());
  EXPECT_TRUE(Tree(dir / "sharded") == expected) << "the shards' files differ from the plain run's";
  std::map<std::string, int> seen;
  for (int k = 1; k <= 4; ++k) {
    const auto lines = ManifestLines(dir / ("m" + std::to_string(k) + ".jsonl"));
    EXPECT_FALSE(lines.empty()) << "shard " << k << " of 4 over 11 sources had nothing to do";
    for (const auto& l : lines) {
      ++seen[l["source"].get<std::string>()];
      EXPECT_EQ(l["status"], "ok");
      EXPECT_EQ(l["outputs"].size(), 4u);
    }
  }
  ASSERT_EQ(seen.size(), sources.size());
  for (const auto& [source, count] : seen) EXPECT_EQ(count, 1) << source;
}

// The engine scripts of deploy/, run here as a job engine would run them: GNU
// parallel with this machine as its one node, and the Slurm script once per
// array task. Each job writes exactly the files of one plain run.
struct TDeployCase {
  const char* name;
  const char* run;  // shell text; $DEPLOY is the folder of the scripts
  bool needsParallel;
};

void PrintTo(const TDeployCase& c, std::ostream* os) { *os << c.name; }

class CliWorkerDeploy : public testing::TestWithParam<TDeployCase> {};

TEST_P(CliWorkerDeploy, WritesWhatOnePlainRunWrites) {
  test::TScratchDir dir;
  if (GetParam().needsParallel && Shell(dir, "command -v parallel").ExitCode != 0)
    GTEST_SKIP() << "GNU parallel is not installed (scripts/install-deps installs it)";
  const std::vector<fs::path> sources = MakeJob(dir, 7);
  ASSERT_EQ(Cli(dir, {"-r", (dir / "in").string(), "-t", "jpg,png", "-o", (dir / "plain").string()}).ExitCode, 0);
  const std::string environment =
      "export DEPLOY=" + Quote(PLUMVEX_DEPLOY_FOLDER) + " PLUMVEX_CLI=\"$CLI\" INPUT=" + Quote((dir / "in").string()) +
      " OUTPUT=" + Quote((dir / "out").string()) + " MANIFESTS=" + Quote((dir / "manifests").string()) +
      " TYPES=jpg,png; cd " + Quote(dir.Path().string()) + "; ";
  const TRun r = Shell(dir, environment + GetParam().run);
  ASSERT_EQ(r.ExitCode, 0) << r.Err << r.Out;
  EXPECT_TRUE(Tree(dir / "out") == Tree(dir / "plain")) << "the job's files differ from a plain run's";
  std::size_t lines = 0;
  for (const auto& e : fs::directory_iterator(dir / "manifests"))
    if (e.path().extension() == ".jsonl") lines += ManifestLines(e.path()).size();
  EXPECT_EQ(lines, sources.size()) << "one manifest line per source over all shards";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CliWorkerDeploy,
    testing::Values(TDeployCase{"GnuParallel", "echo 2/: > nodes.txt; NODES=nodes.txt SHARDS=3 bash \"$DEPLOY/gnu-parallel.sh\"",
                                true},
                    TDeployCase{"SlurmArray",
                                "for i in 0 1 2; do SLURM_ARRAY_TASK_ID=$i SLURM_ARRAY_TASK_COUNT=3 "
                                "bash \"$DEPLOY/slurm-array.sh\" || exit; done",
                                false}),
    [](const testing::TestParamInfo<TDeployCase>& info) { return std::string(info.param.name); });

// Shares are dealt round-robin in byte order of the path text, not in a
// locale's collation: upper case before lower case, UTF-8 after ASCII.
TEST(CliWorker, SharesFollowTheByteOrderOfThePaths) {
  test::TScratchDir dir;
  for (const char* name : {"b.png", "B.png", "\xC3\xA9.png", "a.png", "Z.png"})
    Picture(dir / "in" / name, int(std::strlen(name)));
  // Byte order: B, Z, a, b, é; share 1 of 2 takes the 1st, 3rd and 5th.
  const TRun r = Shell(dir, "\"$CLI\" " + Quote((dir / "in").string()) +
                                " -t png --shard 1/2 -o " + Quote((dir / "out").string()));
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  std::vector<std::string> written;
  for (const auto& e : fs::directory_iterator(dir / "out")) written.push_back(e.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"B.png", "a.png", "\xC3\xA9.png"}));
}

// Each share guards every source of the job, not only its own: x.jpg's PNG
// result would replace x.png, a source that falls into the other share.
TEST(CliWorker, AShareNeverWritesOverASourceOfAnotherShare) {
  test::TScratchDir dir;
  Picture(dir / "in" / "x.jpg", 1);
  Picture(dir / "in" / "x.png", 2);
  const std::vector<std::uint8_t> before = test::ReadAll(dir / "in" / "x.png");
  for (const char* shard : {"1/2", "2/2"}) {
    const TRun r = Cli(dir, {(dir / "in").string(), "-t", "png", "--shard", shard, "-o", (dir / "in").string()});
    EXPECT_EQ(r.ExitCode, 1) << shard << ": " << r.Err;
    EXPECT_NE(r.Err.find("x.png"), std::string::npos) << r.Err;
  }
  EXPECT_EQ(test::ReadAll(dir / "in" / "x.png"), before) << "a source of the job was replaced";
}

// A command line that cannot be run, and what its message must name.
struct TBadLineCase {
  const char* name;
  std::vector<std::string> args;
  const char* says;  // what the message must name
};

void PrintTo(const TBadLineCase& c, std::ostream* os) { *os << c.name; }

class CliWorkerBadLine : public testing::TestWithParam<TBadLineCase> {};

// A worker option that cannot be run exits 2 with a message naming it, and
// converts nothing.
TEST_P(CliWorkerBadLine, ExitsTwoNamingTheOption) {
  test::TScratchDir dir;
  Picture(dir / "a.png", 1);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::vector<std::string> args{(dir / "a.png").string(), "-o", (dir / "out").string()};
  for (std::string a : GetParam().args) {
    if (const auto at = a.find("@DIR@"); at != std::string::npos) a.replace(at, 5, dir.Path().string());
    args.push_back(a);
  }
  const TRun r = Cli(dir, args);
  EXPECT_EQ(r.ExitCode, 2) << r.Err;
  EXPECT_NE(r.Err.find(GetParam().says), std::string::npos) << r.Err;
  EXPECT_FALSE(fs::exists(dir / "out" / "a.jpg"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliWorkerBadLine,
    testing::Values(TBadLineCase{"ShardZero", {"--shard", "0/4"}, "--shard"},
                    TBadLineCase{"ShardPastCount", {"--shard", "5/4"}, "--shard"},
                    TBadLineCase{"ShardOfNone", {"--shard", "1/0"}, "--shard"},
                    TBadLineCase{"ShardNotANumber", {"--shard", "one/4"}, "--shard"},
                    TBadLineCase{"ShardWithoutCount", {"--shard", "3"}, "--shard"},
                    TBadLineCase{"ShardNegative", {"--shard=-1/4"}, "--shard"},
                    TBadLineCase{"ListMissing", {"--files-from", "@DIR@/none.txt"}, "none.txt"},
                    TBadLineCase{"ListIsAFolder", {"--files-from", "@DIR@"}, "not a regular file"},
                    TBadLineCase{"NullWithoutList", {"--null"}, "--files-from"},
                    TBadLineCase{"ManifestIsAFolder", {"--manifest", "@DIR@"}, "manifest"},
                    TBadLineCase{"ManifestIsAFifo", {"--manifest", "@DIR@/fifo"}, "not a regular file"}),
    [](const testing::TestParamInfo<TBadLineCase>& info) { return std::string(info.param.name); });

// --files-from - reads the sources from standard input: one a line, or
// NUL-separated with --null, where a name may even hold a line break. Folders
// in the list expand with -r as on the command line.
TEST(CliWorker, FilesFromStandardInputWithLinesOrNuls) {
  test::TScratchDir dir;
  Picture(dir / "one.png", 1);
  Picture(dir / "folder" / "deep" / "two.jpg", 2);
  Picture(dir / "new\nline.png", 3);
  const std::string one = (dir / "one.png").string(), folder = (dir / "folder").string();

  std::ofstream(dir / "list.txt") << one << "\r\n" << folder << "\n\n";
  const TRun lines = Shell(dir, "\"$CLI\" --files-from - -r -t png -o " + Quote((dir / "lines").string()) +
                                    " < " + Quote((dir / "list.txt").string()));
  ASSERT_EQ(lines.ExitCode, 0) << lines.Err;
  EXPECT_TRUE(fs::exists(dir / "lines" / "one.png"));
  EXPECT_TRUE(fs::exists(dir / "lines" / "deep" / "two.png"));

  std::ofstream(dir / "list0.bin", std::ios::binary)
      << one << '\0' << (dir / "new\nline.png").string() << '\0';
  const TRun nuls = Shell(dir, "\"$CLI\" --files-from - --null -t png -o " + Quote((dir / "nuls").string()) +
                                   " < " + Quote((dir / "list0.bin").string()));
  ASSERT_EQ(nuls.ExitCode, 0) << nuls.Err;
  EXPECT_TRUE(fs::exists(dir / "nuls" / "one.png"));
  EXPECT_TRUE(fs::exists(dir / "nuls" / "new\nline.png"));
}

// Waits until `manifest` has at least `count` lines; false after a minute.
bool WaitForLines(const fs::path& manifest, std::size_t count) {
  for (int i = 0; i < 6000; ++i) {
    if (Lines(FileText(manifest)).size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A run killed part-way and run again with --skip-existing ends with exactly
// the files of one plain run. The killed run's manifest kept the sources it
// finished; the second run marks those skipped and converts every other
// source once. The first run cannot finish before the kill: its standard
// output is a one-page pipe that nobody reads.
TEST(CliWorker, KilledRunResumedWithSkipExistingEndsAsOnePlainRun) {
  test::TScratchDir dir;
  const std::vector<fs::path> sources = MakeJob(dir, 40);
  const std::string out = (dir / ("out-" + std::string(120, 'x'))).string();
  const std::string manifest = (dir / "run.jsonl").string();
  const std::vector<std::string> job{"-r", (dir / "in").string(), "-t", "jpg,png", "-j", "2"};

  std::vector<std::string> first = job;
  first.insert(first.end(), {"-o", out, "--manifest", manifest});
  {
    TCliProcess run(first, dir / "first.err");
    ASSERT_TRUE(WaitForLines(manifest, 2)) << FileText(dir / "first.err");
    ASSERT_TRUE(run.Running()) << "the first run ended before it was killed";
    run.Signal(SIGKILL);
    EXPECT_EQ(run.Wait(), -SIGKILL);
  }
  const auto killed = Statuses(WholeManifestLines(manifest));
  ASSERT_LT(killed.size(), sources.size());

  std::vector<std::string> second = job;
  second.insert(second.end(), {"-o", out, "--manifest", manifest, "--skip-existing"});
  const TRun resumed = Cli(dir, second);
  ASSERT_EQ(resumed.ExitCode, 0) << resumed.Err;

  std::vector<std::string> plainArgs = job;
  plainArgs.insert(plainArgs.end(), {"-o", (dir / "plain").string()});
  ASSERT_EQ(Cli(dir, plainArgs).ExitCode, 0);
  EXPECT_TRUE(Tree(out) == Tree(dir / "plain")) << "the resumed run's files differ from a plain run's";

  const auto all = Statuses(WholeManifestLines(manifest));
  const std::vector<std::pair<std::string, std::string>> added(all.begin() + std::ptrdiff_t(killed.size()),
                                                               all.end());
  std::map<std::string, std::string> statusOf(added.begin(), added.end());
  ASSERT_EQ(added.size(), sources.size()) << "one line per source in the second run";
  ASSERT_EQ(statusOf.size(), sources.size());
  for (const auto& [source, status] : killed) {
    EXPECT_EQ(status, "ok");
    EXPECT_EQ(statusOf[source], "skipped") << source;
  }
  std::size_t converted = 0;
  for (const auto& [source, status] : added) converted += status == "ok";
  EXPECT_EQ(converted, sources.size() - killed.size());
}

// What makes a source's earlier result stale. Each case changes one thing
// about source "a" (or the run) after a first run with a manifest; the
// re-run with --skip-existing converts what is stale and skips the rest.
struct TStaleCase {
  const char* name;
  void (*change)(const test::TScratchDir& dir);
  std::vector<std::string> extra;  // options of the re-run
  bool bStale;                     // the change touches "b" too
};

void PrintTo(const TStaleCase& c, std::ostream* os) { *os << c.name; }

class CliWorkerStale : public testing::TestWithParam<TStaleCase> {};

TEST_P(CliWorkerStale, OnlyStaleSourcesAreConvertedAgain) {
  test::TScratchDir dir;
  Picture(dir / "in" / "a.png", 1);
  Picture(dir / "in" / "b.png", 2);
  std::vector<std::string> args{(dir / "in").string(), "-t", "jpg,gif", "-o", (dir / "out").string(),
                                "--manifest", (dir / "m.jsonl").string()};
  ASSERT_EQ(Cli(dir, args).ExitCode, 0);
  GetParam().change(dir);
  args.push_back("--skip-existing");
  args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
  const TRun r = Cli(dir, args);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  const auto lines = Statuses(ManifestLines(dir / "m.jsonl"));
  ASSERT_EQ(lines.size(), 4u);
  const std::map<std::string, std::string> rerun(lines.begin() + 2, lines.end());
  const std::string a = (dir / "in" / "a.png").string(), b = (dir / "in" / "b.png").string();
  EXPECT_EQ(rerun, (std::map<std::string, std::string>{{a, "ok"}, {b, GetParam().bStale ? "ok" : "skipped"}}));
  EXPECT_TRUE(fs::exists(dir / "out" / "a.jpg"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliWorkerStale,
    testing::Values(
        TStaleCase{"SourceRewritten", [](const test::TScratchDir& d) { Picture(d / "in" / "a.png", 7, 41, 30); },
                   {}, false},
        TStaleCase{"SourceTouched",
                   [](const test::TScratchDir& d) {
                     fs::last_write_time(d / "in" / "a.png", fs::last_write_time(d / "in" / "a.png") +
                                                                 std::chrono::seconds(5));
                   },
                   {}, false},
        TStaleCase{"OutputDeleted", [](const test::TScratchDir& d) { fs::remove(d / "out" / "a.gif"); }, {},
                   false},
        TStaleCase{"OutputCutShort", [](const test::TScratchDir& d) { fs::resize_file(d / "out" / "a.jpg", 10); },
                   {}, false},
        TStaleCase{"SettingChanged", [](const test::TScratchDir&) {}, {"--jpg-quality", "50"}, true},
        TStaleCase{"EditAdded", [](const test::TScratchDir&) {}, {"--mirror", "horizontal"}, true},
        // The batch options change the files too: other pixels, other names.
        TStaleCase{"FitAdded", [](const test::TScratchDir&) {}, {"--fit", "8"}, true},
        TStaleCase{"SuffixAdded", [](const test::TScratchDir&) {}, {"--suffix", "_web"}, true}),
    [](const testing::TestParamInfo<TStaleCase>& info) { return std::string(info.param.name); });

// The modification time of `path` to the nanosecond: a file written again shows.
std::int64_t WrittenAt(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return -1;
  return std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// --skip-existing judges each output type on its own: a type added to the
// run, or a setting of one type changed, makes only that type's files; the
// others are reported up to date (in --json too) and left untouched, and the
// manifest line lists every output, marking those it skipped.
TEST(CliWorker, OnlyTheMissingOrStaleTypesAreMade) {
  test::TScratchDir dir;
  Picture(dir / "in" / "a.png", 1);
  const fs::path manifest = dir / "m.jsonl";
  const auto run = [&](const std::string& types, std::vector<std::string> extra) {
    std::vector<std::string> args{(dir / "in" / "a.png").string(), "-t", types, "-o", (dir / "out").string(),
                                  "--manifest", manifest.string(), "--skip-existing", "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Cli(dir, args);
  };
  ASSERT_EQ(run("jpg", {}).ExitCode, 0);
  const std::int64_t jpgAt = WrittenAt(dir / "out" / "a.jpg");

  const TRun added = run("jpg,gif", {});
  ASSERT_EQ(added.ExitCode, 0) << added.Err;
  EXPECT_EQ(WrittenAt(dir / "out" / "a.jpg"), jpgAt) << "the JPG was made again";
  ASSERT_TRUE(fs::exists(dir / "out" / "a.gif"));
  const std::vector<std::string> out = Lines(added.Out);
  ASSERT_EQ(out.size(), 3u) << added.Out;
  const nlohmann::json skipped = nlohmann::json::parse(out[0]);
  EXPECT_EQ(skipped["type"], "jpg");
  EXPECT_EQ(skipped["skipped"], true);
  EXPECT_EQ(skipped["skip_reason"], "up_to_date");
  EXPECT_EQ(skipped["bytes"], fs::file_size(dir / "out" / "a.jpg"));
  EXPECT_TRUE(skipped["width"].is_null());
  EXPECT_EQ(nlohmann::json::parse(out[1])["skipped"], false);
  EXPECT_EQ(nlohmann::json::parse(out[2])["skipped"], 1);
  const nlohmann::json line = ManifestLines(manifest).back();
  EXPECT_EQ(line["status"], "ok");
  ASSERT_EQ(line["outputs"].size(), 2u) << line;
  for (const auto& o : line["outputs"]) EXPECT_EQ(o["skipped"], o["type"] == "jpg") << o;

  const std::int64_t gifAt = WrittenAt(dir / "out" / "a.gif");
  ASSERT_EQ(run("jpg,gif", {"--gif-colors", "16"}).ExitCode, 0);
  EXPECT_EQ(WrittenAt(dir / "out" / "a.jpg"), jpgAt) << "a GIF setting made the JPG again";
  EXPECT_NE(WrittenAt(dir / "out" / "a.gif"), gifAt) << "the GIF of other settings was kept";

  // A run of one type finds the other's record in an earlier line.
  ASSERT_EQ(run("gif", {"--gif-colors", "16"}).ExitCode, 0);
  const TRun both = run("gif,jpg", {"--gif-colors", "16"});
  ASSERT_EQ(both.ExitCode, 0) << both.Err;
  EXPECT_NE(both.Out.find("\"skipped\":2"), std::string::npos) << both.Out;
  EXPECT_EQ(ManifestLines(manifest).back()["status"], "skipped");
}

// A result that --skip-if-larger did not write (not smaller than its source)
// is recorded as such, and a re-run with the same settings takes it as done
// instead of making it again every time.
TEST(CliWorker, AResultNotSmallerThanItsSourceIsNotMadeAgain) {
  test::TScratchDir dir;
  Picture(dir / "tiny.png", 1, 4, 3);  // a JPG of four by three pixels outweighs this PNG
  const fs::path manifest = dir / "m.jsonl";
  const std::vector<std::string> args{(dir / "tiny.png").string(), "-t", "jpg", "--skip-if-larger", "-o",
                                      (dir / "out").string(), "--manifest", manifest.string(),
                                      "--skip-existing", "--json"};
  const TRun first = Cli(dir, args);
  ASSERT_EQ(first.ExitCode, 0) << first.Err;
  ASSERT_NE(first.Out.find("\"skip_reason\":\"not_smaller\""), std::string::npos) << first.Out;
  EXPECT_EQ(ManifestLines(manifest).back()["outputs"][0]["not_smaller"], true);
  const TRun again = Cli(dir, args);
  ASSERT_EQ(again.ExitCode, 0) << again.Err;
  EXPECT_NE(again.Out.find("\"skip_reason\":\"up_to_date\""), std::string::npos) << again.Out;
  EXPECT_EQ(ManifestLines(manifest).back()["status"], "skipped");
  EXPECT_FALSE(fs::exists(dir / "out" / "tiny.jpg"));
}

// A manifest whose last line a kill cut short: that line is reported and
// ignored, and the next line starts on a line of its own, so the manifest
// stays readable line by line.
TEST(CliWorker, ALastLineCutShortIsReportedAndTheNextLineStandsAlone) {
  test::TScratchDir dir;
  Picture(dir / "a.png", 1);
  Picture(dir / "b.png", 2);
  const fs::path manifest = dir / "m.jsonl";
  ASSERT_EQ(Cli(dir, {(dir / "a.png").string(), "-t", "png", "-o", (dir / "out").string(), "--manifest",
                      manifest.string()}).ExitCode, 0);
  std::ofstream(manifest, std::ios::app) << "{\"source\":\"" << (dir / "b.png").string() << "\",\"sta";
  const TRun r = Cli(dir, {(dir / "a.png").string(), (dir / "b.png").string(), "-t", "png", "-o",
                           (dir / "out").string(), "--manifest", manifest.string(), "--skip-existing"});
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_NE(r.Err.find("line 2"), std::string::npos) << r.Err;
  const std::vector<std::string> lines = Lines(FileText(manifest));
  ASSERT_EQ(lines.size(), 4u) << FileText(manifest);
  EXPECT_EQ(nlohmann::json::parse(lines[2])["status"], "skipped");
  EXPECT_EQ(nlohmann::json::parse(lines[3])["status"], "ok");
}

// Without a manifest, an output that is not older than its source counts as
// done, as make judges; a source changed since is converted again.
TEST(CliWorker, WithoutAManifestOutputsNotOlderThanTheirSourceAreDone) {
  test::TScratchDir dir;
  Picture(dir / "a.png", 1);
  Picture(dir / "b.png", 2);
  const std::vector<std::string> args{(dir / "a.png").string(), (dir / "b.png").string(), "-t", "png",
                                      "-o", (dir / "out").string(), "--skip-existing"};
  ASSERT_EQ(Cli(dir, args).ExitCode, 0);
  fs::last_write_time(dir / "b.png", fs::last_write_time(dir / "out" / "b.png") + std::chrono::seconds(5));
  const TRun r = Cli(dir, args);
  ASSERT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(Lines(r.Out).size(), 3u) << r.Out;  // the two sources and the summary
  EXPECT_NE(r.Out.find((dir / "a.png").string() + ": skipped"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("1 done, 0 failed, 1 skipped"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find((dir / "b.png").string() + " -> "), std::string::npos) << r.Out;
}

// A small file system of its own inside the scratch folder, unmounted at the
// end of the test; empty when this process may not mount one.
class TSmallFileSystem {
 public:
  TSmallFileSystem(const fs::path& where, const char* size) : path_(where) {
    fs::create_directories(where);
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
      mounted_ = true;
    else
      error_ = std::strerror(errno);
  }
  ~TSmallFileSystem() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }

 private:
  fs::path path_;
  bool mounted_ = false;
  std::string error_;
};

// Fills the file system holding `folder` up to the last byte.
void Fill(const fs::path& folder) {
  std::ofstream filler(folder / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
  }
}

// Which of the run's files go to the full disk.
struct TFullDiskCase {
  const char* name;
  bool manifestOnFullDisk;  // otherwise the outputs go to the full disk
};

void PrintTo(const TFullDiskCase& c, std::ostream* os) { *os << c.name; }

class CliWorkerFullDisk : public testing::TestWithParam<TFullDiskCase> {};

// A full disk is a fault that a later run may cure: the run stops with 75
// (EX_TEMPFAIL), says why, and leaves no half-written result.
TEST_P(CliWorkerFullDisk, StopsWithExitSeventyFive) {
  test::TScratchDir dir;
  const TSmallFileSystem small(dir / "small", "64k");
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << small.Error() << ")";
  for (int i = 0; i < 3; ++i) Picture(dir / "in" / ("p" + std::to_string(i) + ".png"), i, 200, 150);
  const fs::path out = GetParam().manifestOnFullDisk ? dir / "out" : dir / "small" / "out";
  const fs::path manifest = GetParam().manifestOnFullDisk ? dir / "small" / "m.jsonl" : dir / "m.jsonl";
  fs::create_directories(out);
  if (GetParam().manifestOnFullDisk) Fill(dir / "small");
  // Uncompressed colour TIF: 90 KB a picture, more than the whole disk.
  const TRun r = Cli(dir, {(dir / "in").string(), "-t", "tif", "--tif-compression", "none", "--no-tif-bw",
                           "-j", "1", "-o", out.string(), "--manifest", manifest.string()});
  EXPECT_EQ(r.ExitCode, 75) << r.Err;
  EXPECT_NE(r.Err.find("No space left on device"), std::string::npos) << r.Err;
  if (!GetParam().manifestOnFullDisk) {
    EXPECT_TRUE(fs::is_empty(out)) << "a result or a scratch file was left behind";
    const auto lines = ManifestLines(manifest);
    ASSERT_EQ(lines.size(), 1u) << "the run goes on after the disk is full";
    EXPECT_EQ(lines[0]["status"], "failed");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliWorkerFullDisk,
                         testing::Values(TFullDiskCase{"OutputsOnIt", false}, TFullDiskCase{"ManifestOnIt", true}),
                         [](const testing::TestParamInfo<TFullDiskCase>& info) {
                           return std::string(info.param.name);
                         });

// An output folder that cannot be made, and the exit status that says
// whether a retry may cure it.
struct TFolderFaultCase {
  const char* name;
  const char* mountOptions;  // of the small file system the folder goes on
  bool fileInTheWay;         // a file holds the folder's name
  bool useUpInodes;          // no file or folder can be added to the file system
  int exitCode;
  const char* says;
};

void PrintTo(const TFolderFaultCase& c, std::ostream* os) { *os << c.name; }

class CliWorkerFolderFault : public testing::TestWithParam<TFolderFaultCase> {};

// A read-only or full file system stops the run with 75, as a full disk
// does when writing; a file in the folder's way is a bad input (1). The
// message names the folder and the reason; nothing is written.
TEST_P(CliWorkerFolderFault, ExitsByWhetherARetryMayHelp) {
  test::TScratchDir dir;
  Picture(dir / "a.png", 1);
  const fs::path small = dir / "small";
  const fs::path out = small / "out";
  fs::create_directories(small);
  if (GetParam().mountOptions &&
      ::mount("tmpfs", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, GetParam().mountOptions) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
  // Whatever the test's end, the file system goes.
  struct TUnmount {
    fs::path path;
    bool mounted;
    ~TUnmount() {
      if (mounted) ::umount2(path.c_str(), MNT_DETACH);
    }
  } unmount{small, GetParam().mountOptions != nullptr};
  if (GetParam().fileInTheWay) std::ofstream(out) << "not a folder";
  if (GetParam().useUpInodes) {
    std::error_code ec;
    for (int i = 0; !ec && i < 100; ++i) fs::create_directory(small / ("d" + std::to_string(i)), ec);
  }
  const TRun r = Cli(dir, {(dir / "a.png").string(), "-t", "png", "-o", (out / "deeper").string()});
  EXPECT_EQ(r.ExitCode, GetParam().exitCode) << r.Err;
  EXPECT_NE(r.Err.find("cannot create the output folder " + (out / "deeper").string()), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find(GetParam().says), std::string::npos) << r.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliWorkerFolderFault,
    testing::Values(TFolderFaultCase{"ReadOnlyFileSystem", "size=64k,ro", false, false, 75, "Read-only file system"},
                    TFolderFaultCase{"NoInodesLeft", "size=64k,nr_inodes=8", false, true, 75, "No space left on device"},
                    TFolderFaultCase{"FileInTheWay", nullptr, true, false, 1, "Not a directory"}),
    [](const testing::TestParamInfo<TFolderFaultCase>& info) { return std::string(info.param.name); });

class CliWorkerSignal : public testing::TestWithParam<int> {};

// SIGINT (Ctrl-C) and SIGTERM (a job engine's stop) end the run with 130
// once the outputs in progress are finished; no further source is started.
TEST_P(CliWorkerSignal, StopsWithExitOneHundredThirty) {
  test::TScratchDir dir;
  const std::vector<fs::path> sources = MakeJob(dir, 40);
  const std::string out = (dir / ("out-" + std::string(120, 'x'))).string();
  const fs::path manifest = dir / "m.jsonl";
  TCliProcess run({"-r", (dir / "in").string(), "-t", "jpg,png", "-j", "1", "-o", out, "--manifest",
                   manifest.string()},
                  dir / "err.txt");
  ASSERT_TRUE(WaitForLines(manifest, 1)) << FileText(dir / "err.txt");
  run.Signal(GetParam());
  EXPECT_EQ(run.Wait(), 130) << FileText(dir / "err.txt");
  EXPECT_NE(FileText(dir / "err.txt").find("stopped"), std::string::npos) << FileText(dir / "err.txt");
  const auto lines = ManifestLines(manifest);
  EXPECT_LT(lines.size(), sources.size());
  EXPECT_EQ(Tree(out).size(), 2 * lines.size()) << "every finished source has both results, no other";
}

INSTANTIATE_TEST_SUITE_P(Cases, CliWorkerSignal, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });

}  // namespace
}  // namespace plumvex
