#include "core/batch/batch_engine.h"

#include <filesystem>
#include <vector>

#include "core/batch/batch_gauge.h"
#include "core/batch/batch_paths.h"
#include "core/batch/source_guard.h"
#include "core/platform/ui_text.h"

namespace plumvex {

std::string BatchCountText(int count, int fileCount) {
  const std::string done = std::to_string(count);
  const std::string all = std::to_string(fileCount);
  if (fileCount == 1) return FillIn(LocalText("Batch", "%1 of %2 file was successfully compressed!"), {done, all});
  if (count == 1) return FillIn(LocalText("Batch", "%1 of %2 files was successfully compressed!"), {done, all});
  return FillIn(LocalText("Batch", "%1 of %2 files were successfully compressed!"), {done, all});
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

  const std::vector<TOutputFormat> types = job.Types();
  const int n = static_cast<int>(job.Files.size() * types.size());
  summary.Files = n;
  showLabel(BatchCountText(0, n));

  // Every source is known before the first file is written, so none of them
  // can be overwritten by a row that comes earlier in the list.
  std::vector<std::filesystem::path> sources;
  for (const TBatchFile& row : job.Files) sources.emplace_back(BatchSourcePath(row));
  const TSourceGuard guard(sources);

  TBatchWorker worker(clock);
  worker.SetIdle(callbacks.Idle);
  worker.Options = job.Options;
  worker.Abandoned = callbacks.Abandoned;
  const auto abandoned = [&] { return callbacks.Abandoned && callbacks.Abandoned(); };
  TBatchGauge gauge(n > 0 ? n : 1, types.front());
  int j = 0;  // the output in hand, 0-based over rows x types
  for (const TBatchFile& row : job.Files) {
    for (TOutputFormat type : types) {
      if (abandoned()) {
        summary.Stopped = true;
        break;
      }
      gauge.SetType(type);
      const TBatchFileResult result = worker.CompressFile(
          BatchSourcePath(row), BatchDestination(job.DestFolder, row, type, job.Options.Suffix),
          type, job.Settings, guard, [&] { showGauge(gauge.Advance()); });
      if (result.Abandoned) {
        summary.Stopped = true;
        break;
      }
      summary.Totals.Add(result);
      if (callbacks.FileDone) callbacks.FileDone(result);
      if (!result.Ok) {
        showGauge(gauge.Fail(j++));
        continue;  // a pending stop waits for the next success
      }
      ++j;
      if (!result.Skipped) {
        ++summary.Succeeded;
        showLabel(BatchCountText(summary.Succeeded, n));
      }
      if (stopPending) {
        if (!callbacks.AskStop || callbacks.AskStop(kStopQuestion)) {
          summary.Stopped = true;
          break;
        }
        stopPending = false;
      }
    }
    if (summary.Stopped) break;
  }
  showGauge(100);
  return summary;
}

}  // namespace plumvex
