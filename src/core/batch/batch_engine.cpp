#include "core/batch/batch_engine.h"

#include <filesystem>
#include <vector>

#include "core/batch/batch_gauge.h"
#include "core/batch/batch_paths.h"
#include "core/batch/source_guard.h"

namespace plumvex {

TCountPhrases BuildCountPhrases(int fileCount) {
  const std::string n = std::to_string(fileCount);
  if (fileCount == 1) return {" of " + n + " file was successfully compressed!", ""};
  return {" of " + n + " files was successfully compressed!",
          " of " + n + " files were successfully compressed!"};
}

std::string BatchCountText(int count, const TCountPhrases& phrases) {
  const bool first = count == 1 || phrases.Later.empty();
  return std::to_string(count) + (first ? phrases.First : phrases.Later);
}

TBatchSummary RunBatch(const TBatchJob& job, const TBatchCallbacks& callbacks,
                       const TLocalClock& clock) {
  TBatchSummary summary;
  bool stopPending = false;
  // Where the window would let its events run: Stop presses are picked up here.
  const auto letEventsRun = [&] {
    if (callbacks.StopRequested && callbacks.StopRequested()) stopPending = true;
  };
  const auto showGauge = [&](int percent) {
    if (callbacks.Gauge) callbacks.Gauge(percent);
    letEventsRun();
  };
  const auto showLabel = [&](const std::string& text) {
    if (callbacks.Label) callbacks.Label(text);
    letEventsRun();
  };

  showGauge(0);
  stopPending = false;  // a press from before the run does not count

  const int n = static_cast<int>(job.Files.size());
  summary.Files = n;
  const TCountPhrases phrases = BuildCountPhrases(n);
  showLabel(BatchCountText(0, phrases));

  // Every source is known before the first file is written, so none of them
  // can be overwritten by a row that comes earlier in the list.
  std::vector<std::filesystem::path> sources;
  for (const TBatchFile& row : job.Files) sources.emplace_back(BatchSourcePath(row));
  const TSourceGuard guard(sources);

  TBatchWorker worker(clock);
  worker.SetIdle(callbacks.Idle);
  TBatchGauge gauge(n > 0 ? n : 1, job.FileType);
  for (int j = 0; j < n; ++j) {
    const TBatchFile& row = job.Files[std::size_t(j)];
    const TBatchFileResult result =
        worker.CompressFile(BatchSourcePath(row), BatchDestination(job.DestFolder, row, job.FileType),
                            job.FileType, job.Settings, guard,
                            [&] { showGauge(gauge.Advance()); });
    if (callbacks.FileDone) callbacks.FileDone(result);
    if (!result.Ok) {
      showGauge(gauge.Fail(j));
      continue;  // a pending stop waits for the next success
    }
    ++summary.Succeeded;
    showLabel(BatchCountText(summary.Succeeded, phrases));
    if (stopPending) {
      if (!callbacks.AskStop || callbacks.AskStop(kStopQuestion)) {
        summary.Stopped = true;
        break;
      }
      stopPending = false;
    }
  }
  showGauge(100);
  return summary;
}

}  // namespace plumvex
