// plumvex-cli: compresses picture files to every output format (output_formats.h) without a
// window, through the batch engine's per-file steps, so every result holds
// exactly the bytes a batch run with the same settings writes.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/exit_codes.h"
#include "cli/file_list.h"
#include "cli/json_output.h"
#include "cli/output_folder.h"
#include "cli/progress_bar.h"
#include "cli/sample_picture.h"
#include "cli/source_list.h"
#include "cli/settings_hash.h"
#include "cli/terminal_text.h"
#include "cli/user_locale.h"
#include "cli/watch.h"
#include "cli/worker_run.h"
#include "core/batch/batch_parallel.h"
#include "core/batch/batch_paths.h"
#include "core/batch/batch_summary.h"
#include "core/pipelines/output_formats.h"
#include "core/platform/file_replace.h"
#include "core/platform/size_text.h"
#include "core/platform/usable_cores.h"
#include "core/quality/quality_figures.h"
#include "core/quality/target_pipeline.h"

namespace plumvex::cli {
namespace {

volatile std::sig_atomic_t gInterrupted = 0;

// The first Ctrl-C (or SIGTERM, a job engine's stop) lets the files in
// progress finish and starts no more; the handler then steps aside so a
// second one ends the program at once.
extern "C" void OnInterrupt(int signal) {
  gInterrupted = 1;
  std::signal(signal, SIG_DFL);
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
// the setting a size limit chose and a missed limit after the SSIM; a JPEG
// recompressed without loss says "lossless (JPEG recompressed)" instead.
std::string WrittenLine(const TBatchFileResult& r, TOutputFormat type,
                        const std::string& decimalPoint) {
  std::string figures = FileSizeText(r.Destination, decimalPoint);
  if (r.JpegRecompressed)
    figures += ", " + std::string(kJpegRecompressedText);
  else if (r.Quality)
    figures += ", " + QualityText(*r.Quality);
  if (r.Target) {
    figures += ", " + TargetChoiceText(type, *r.Target);
    if (!r.Target->Met) figures += "; " + TargetMissText(*r.Target);
  }
  return r.Source + " -> " + r.Destination + " (" + figures + ")";
}

// One job per core this process may use (affinity and cgroup quota).
int DefaultJobs() { return UsableCores(); }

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
    options.Batch = ResolveBatchOptions(options);
    if (!options.Worker.FilesFrom.empty())
      for (auto& file : ReadFileList(options.Worker.FilesFrom, options.Worker.NullSeparated))
        options.Files.push_back(std::move(file));
  } catch (const EUsageError& e) {
    std::cerr << "plumvex-cli: " << TerminalText(e.what()) << "\n";
    return kExitUsage;
  }

  int failed = 0;
  if (!options.MakeSample.empty()) {
    try {
      WriteSamplePicture(options.MakeSample, options.SampleWidth, options.SampleHeight);
    } catch (const std::exception& e) {
      std::cerr << "plumvex-cli: " << TerminalText(e.what()) << "\n";
      ++failed;
    }
  }
  if (options.Files.empty() && options.Worker.FilesFrom.empty() && options.WatchDir.empty())
    return failed ? kExitFailedFiles : 0;
  // A folder that cannot be made stops the run before anything is written; a
  // full or read-only file system is worth a retry, a file in the way is not.
  const auto folderFault = [](const EFileError& e) {
    std::cerr << "plumvex-cli: " << TerminalText(e.what()) << "\n";
    return dynamic_cast<const EStorageFault*>(&e) ? kExitTryAgain : kExitFailedFiles;
  };
  try {
    CreateOutputFolder(options.OutputDir);
  } catch (const EFileError& e) {
    return folderFault(e);
  }

  // File by file, each chosen type in turn. A destination that an earlier
  // source of this run already writes is refused for the later source.
  std::vector<TBatchTask> tasks;
  std::vector<TBatchFileResult> refused;
  std::vector<TOutputFormat> refusedTypes;
  std::map<std::string, std::string> writerOf;  // destination -> the source that writes it
  std::vector<std::string> allSources;  // every source stays protected, refused tasks or not
  std::vector<std::filesystem::path> emptyFolders;  // folder arguments without a picture
  for (const TCliSource& source :
       CollectSources(options.Files, options.OutputDir, options.Recursive, &emptyFolders)) {
    allSources.push_back(source.File.string());
    try {
      CreateOutputFolder(source.OutputFolder);
    } catch (const EFileError& e) {
      return folderFault(e);
    }
    const std::string file = source.File.string();
    for (TOutputFormat type : options.Types) {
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

  std::optional<TWorkerRun> worker;
  try {
    std::map<TOutputFormat, std::string> outputHashes;
    for (TOutputFormat type : options.Types)
      outputHashes[type] = OutputSettingsHash(type, settings, options.Edits, options.Batch);
    worker.emplace(options.Worker, SettingsHash(options.Types, settings, options.Edits, options.Batch),
                   std::move(outputHashes));
  } catch (const std::exception& e) {
    std::cerr << "plumvex-cli: " << e.what() << "\n";
    return dynamic_cast<const EStorageFault*>(&e) ? kExitTryAgain : kExitUsage;
  }
  worker->Plan(tasks, refused, refusedTypes);

  TProgressBar bar(stderr, tasks.size(), isatty(STDERR_FILENO) != 0 && options.WatchDir.empty());
  std::string lastError;  // an unreadable file fails every type with the same message
  // Sizes for people follow the user's locale; --json keeps ".".
  const std::string decimalPoint = UserDecimalPoint();
  TBatchTotals totals;
  TParallelCallbacks callbacks;
  callbacks.Options = options.Batch;
  callbacks.FileDone = [&](std::size_t index, const TBatchFileResult& r) {
    worker->Finished(r, tasks[index].Type);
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
  callbacks.StopRequested = [&] { return gInterrupted != 0 || worker->ShouldStop(); };
  // Each result is read back and compared with its (edited) picture, for the
  // SSIM of both outputs, unless asked not to.
  callbacks.MeasureQuality = !options.NoQuality;
  if (!options.Edits.Empty()) {
    // A resize that none of the chosen types could hold is refused before it
    // is made; one that some can hold fails the others by name when written.
    TSideLimit limit;
    for (TOutputFormat type : options.Types) {
      const TFormatDescriptor& format = FormatOf(type);
      if (format.MaxSide == 0) {
        limit = {};
        break;
      }
      limit.MaxSide = std::max(limit.MaxSide, format.MaxSide);
      limit.Types += (limit.Types.empty() ? "" : ", ") + std::string(format.Name);
    }
    callbacks.EditPicture = [&edits = options.Edits, limit](TBitmap& p) { p = ApplyEdits(p, edits, limit); };
  }
  for (const std::filesystem::path& folder : emptyFolders) {
    ++failed;
    // A failed input in the summary too, with its reason in the failures.
    ++totals.Failed;
    totals.Failures.push_back({folder.string(), "no pictures in " + folder.string()});
    bar.Message(stderr, "plumvex-cli: no pictures in " + folder.string());
  }
  // Outputs that are up to date count as skipped; their files are left alone.
  for (const TWorkerRun::TUpToDate& done : worker->UpToDate()) {
    ++totals.Skipped;
    if (options.Json)
      bar.Message(stdout, ResultJson(done.Result, done.Type, TSkipReason::UpToDate));
    else
      bar.Message(stdout, done.Result.Source + ": skipped, its result " + done.Result.Destination +
                              " is up to date");
  }
  for (std::size_t i = 0; i < refused.size(); ++i) {
    worker->Finished(refused[i], refusedTypes[i]);
    ++failed;
    totals.Add(refused[i]);
    if (options.Json) bar.Message(stdout, ResultJson(refused[i], refusedTypes[i]));
    bar.Message(stderr, "plumvex-cli: " + refused[i].Error);
  }

  const auto printSummary = [&] {
    bar.Message(stdout, options.Json ? SummaryJson(totals) : BatchSummaryText(totals, decimalPoint));
  };

  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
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
    std::signal(SIGTERM, SIG_DFL);
    printSummary();
    return kExitInterrupted;
  }
  const TParallelSummary summary =
      RunBatchTasks(tasks, settings, options.Jobs > 0 ? options.Jobs : DefaultJobs(), callbacks,
                    TiffClock(), allSources);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  bar.Finish();
  printSummary();
  if (summary.Stopped && !gInterrupted && worker->ShouldStop()) {
    std::cerr << "plumvex-cli: stopped: " << worker->FaultText() << "; " << summary.Done << " of "
              << tasks.size() << " outputs were made\n";
    return worker->FaultIsTemporary() ? kExitTryAgain : kExitFailedFiles;
  }
  if (summary.Stopped) {
    std::cerr << "plumvex-cli: stopped; " << summary.Done << " of " << tasks.size()
              << " outputs were made\n";
    return kExitInterrupted;
  }
  if (worker->ShouldStop()) {  // the fault came with the last outputs
    std::cerr << "plumvex-cli: " << worker->FaultText() << "\n";
    return worker->FaultIsTemporary() ? kExitTryAgain : kExitFailedFiles;
  }
  return failed ? kExitFailedFiles : kExitDone;
}

}  // namespace
}  // namespace plumvex::cli

int main(int argc, char** argv) {
  try {
    return plumvex::cli::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "plumvex-cli: " << plumvex::cli::TerminalText(e.what()) << "\n";
    return 1;
  }
}
