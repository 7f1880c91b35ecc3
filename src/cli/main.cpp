// plumvex-cli: compresses picture files to JPG, GIF, PNG and TIF without a
// window, through the batch engine's per-file steps, so every result holds
// exactly the bytes a batch run with the same settings writes.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_options.h"
#include "cli/json_output.h"
#include "cli/progress_bar.h"
#include "cli/sample_picture.h"
#include "cli/source_list.h"
#include "cli/user_locale.h"
#include "cli/watch.h"
#include "core/batch/batch_parallel.h"
#include "core/batch/batch_paths.h"
#include "core/batch/batch_summary.h"
#include "core/platform/size_text.h"
#include "core/platform/temp_files.h"
#include "core/quality/quality_figures.h"
#include "core/quality/target_pipeline.h"

namespace plumvex::cli {
namespace {

constexpr int kExitFailedFiles = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

volatile std::sig_atomic_t gInterrupted = 0;

// The first Ctrl-C lets the files in progress finish and starts no more; the
// handler then steps aside so a second one ends the program at once.
extern "C" void OnInterrupt(int) {
  gInterrupted = 1;
  std::signal(SIGINT, SIG_DFL);
}

// The DateTime stamp of TIFF results: the local time, or the moment given in
// SOURCE_DATE_EPOCH (in UTC) so that repeated runs give identical files.
TLocalClock TiffClock() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (!epoch || !*epoch) return LocalTimeNow;
  char* end = nullptr;
  const long long seconds = std::strtoll(epoch, &end, 10);
  if (*end != '\0' || seconds < 0) return LocalTimeNow;
  return [seconds] {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
  };
}

// The plain line of a written output: "SRC -> DEST (12.3 Kb, SSIM 0.987)", with
// the setting a size limit chose and a missed limit after the SSIM.
std::string WrittenLine(const TBatchFileResult& r, TBatchFileType type,
                        const std::string& decimalPoint) {
  std::string figures = FileSizeText(r.Destination, decimalPoint);
  if (r.Quality) figures += ", " + QualityText(*r.Quality);
  if (r.Target) {
    figures += ", " + TargetChoiceText(type, *r.Target);
    if (!r.Target->Met) figures += "; " + TargetMissText(*r.Target);
  }
  return r.Source + " -> " + r.Destination + " (" + figures + ")";
}

int DefaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : int(cores);
}

int Run(const std::vector<std::string>& args) {
  TCliOptions options;
  TCompressionSettings settings;
  try {
    options = ParseCliOptions(args);
    if (options.Help) {
      std::cout << UsageText();
      return 0;
    }
    if (options.Version) {
      std::cout << "plumvex-cli " << PLUMVEX_VERSION << "\n";
      return 0;
    }
    settings = ResolveSettings(options);
  } catch (const EUsageError& e) {
    std::cerr << "plumvex-cli: " << e.what() << "\n";
    return kExitUsage;
  }

  int failed = 0;
  if (!options.MakeSample.empty()) {
    try {
      WriteSamplePicture(options.MakeSample, options.SampleWidth, options.SampleHeight);
    } catch (const std::exception& e) {
      std::cerr << "plumvex-cli: " << e.what() << "\n";
      ++failed;
    }
  }
  if (options.Files.empty() && options.WatchDir.empty()) return failed ? kExitFailedFiles : 0;
  if (!EnsureFolder(options.OutputDir)) {
    std::cerr << "plumvex-cli: cannot create the output folder " << options.OutputDir.string()
              << "\n";
    return kExitFailedFiles;
  }

  // File by file, each chosen type in turn. A destination that an earlier
  // source of this run already writes is refused for the later source.
  std::vector<TBatchTask> tasks;
  std::vector<TBatchFileResult> refused;
  std::vector<TBatchFileType> refusedTypes;
  std::map<std::string, std::string> writerOf;  // destination -> the source that writes it
  for (const TCliSource& source : CollectSources(options.Files, options.OutputDir, options.Recursive)) {
    if (!EnsureFolder(source.OutputFolder)) {
      std::cerr << "plumvex-cli: cannot create the output folder " << source.OutputFolder.string()
                << "\n";
      return kExitFailedFiles;
    }
    const std::string file = source.File.string();
    for (TBatchFileType type : options.Types) {
      const std::string dest =
          BatchDestinationFor(source.OutputFolder.string(), file, type, options.Batch.Suffix);
      const auto [it, added] = writerOf.emplace(dest, file);
      if (added || it->second == file) {
        tasks.push_back({file, dest, type});
        continue;
      }
      TBatchFileResult r;
      r.Source = file;
      r.Destination = dest;
      r.Error = "cannot write " + dest + " for " + file + ": it is the result of " + it->second +
                " in this run";
      refused.push_back(r);
      refusedTypes.push_back(type);
    }
  }

  TProgressBar bar(stderr, tasks.size(), isatty(STDERR_FILENO) != 0 && options.WatchDir.empty());
  std::string lastError;  // an unreadable file fails every type with the same message
  // Sizes for people follow the user's locale; --json keeps ".".
  const std::string decimalPoint = UserDecimalPoint();
  TBatchTotals totals;
  TParallelCallbacks callbacks;
  callbacks.Options = options.Batch;
  callbacks.FileDone = [&](std::size_t index, const TBatchFileResult& r) {
    totals.Add(r);
    if (options.Json)
      bar.Message(stdout, ResultJson(r, tasks[index].Type));
    else if (r.Skipped)
      bar.Message(stdout, SkippedText(r, decimalPoint));
    else if (r.Ok)
      bar.Message(stdout, WrittenLine(r, tasks[index].Type, decimalPoint));
    if (!r.Ok) {
      ++failed;
      if (r.Error != lastError) bar.Message(stderr, "plumvex-cli: " + r.Error);
      lastError = r.Error;
    }
    bar.Update(index + 1);
  };
  callbacks.StopRequested = [] { return gInterrupted != 0; };
  // Each result is read back and compared with its (edited) picture, for the
  // SSIM of both outputs, unless asked not to.
  callbacks.MeasureQuality = !options.NoQuality;
  if (!options.Edits.Empty())
    callbacks.EditPicture = [&edits = options.Edits](TBitmap& p) { p = ApplyEdits(p, edits); };
  for (std::size_t i = 0; i < refused.size(); ++i) {
    ++failed;
    totals.Add(refused[i]);
    if (options.Json) bar.Message(stdout, ResultJson(refused[i], refusedTypes[i]));
    bar.Message(stderr, "plumvex-cli: " + refused[i].Error);
  }

  const auto printSummary = [&] {
    bar.Message(stdout, options.Json ? SummaryJson(totals) : BatchSummaryText(totals, decimalPoint));
  };

  std::signal(SIGINT, OnInterrupt);
  if (!options.WatchDir.empty()) {
    // Each settled picture is a small run of its own; Ctrl-C ends the watch.
    try {
      WatchFolder({options.WatchDir, options.OutputDir, options.Types, options.Batch.Suffix},
                  [&](std::vector<TBatchTask> found) {
                    tasks = std::move(found);
                    lastError.clear();
                    RunBatchTasks(tasks, settings, 1, callbacks, TiffClock());
                    std::fflush(stdout);
                  },
                  [] { return gInterrupted != 0; },
                  [&] { bar.Message(stderr, "plumvex-cli: watching " + options.WatchDir.string()); });
    } catch (const std::exception& e) {
      std::cerr << "plumvex-cli: " << e.what() << "\n";
      return kExitFailedFiles;
    }
    std::signal(SIGINT, SIG_DFL);
    printSummary();
    return kExitInterrupted;
  }
  const TParallelSummary summary =
      RunBatchTasks(tasks, settings, options.Jobs > 0 ? options.Jobs : DefaultJobs(), callbacks,
                    TiffClock());
  std::signal(SIGINT, SIG_DFL);
  bar.Finish();
  printSummary();
  if (summary.Stopped) {
    std::cerr << "plumvex-cli: stopped; " << summary.Done << " of " << tasks.size()
              << " outputs were made\n";
    return kExitInterrupted;
  }
  return failed ? kExitFailedFiles : 0;
}

}  // namespace
}  // namespace plumvex::cli

int main(int argc, char** argv) {
  try {
    return plumvex::cli::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "plumvex-cli: " << e.what() << "\n";
    return 1;
  }
}
