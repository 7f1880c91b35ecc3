#pragma once
// Running batch conversions on several threads with the same outcome as one
// thread: the same bytes in the same files, and the same reports in the same
// order.
//
// Tasks that write the same destination or read the same source form one
// group and run one after another, in list order, on one worker, so the later
// task wins as it does in a sequential run, and consecutive tasks of one
// source read it once. Groups are handed to the workers in the order of their
// first task. Each worker owns its TBatchWorker (loader, writers, work pixel
// graphic); nothing mutable is shared but the result slots.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/batch/batch_job.h"
#include "core/batch/batch_worker.h"
#include "core/platform/local_clock.h"

namespace plumvex {

// One conversion: a source file into one destination of one type.
struct TBatchTask {
  std::string Source;
  std::string Destination;
  TOutputFormat Type = TOutputFormat::JPG;
};

// What a parallel run reports. Both members may be empty.
struct TParallelCallbacks {
  // Called for each finished task in task order, one call at a time (from
  // whichever worker thread completes the next task in order).
  std::function<void(std::size_t index, const TBatchFileResult& result)> FileDone;
  // Polled before each group starts (from worker threads); true once means no
  // further group is started. Groups already running finish.
  std::function<bool()> StopRequested;
  // Changes each loaded picture before it is compressed (the command line's
  // edits). Called from worker threads, possibly at the same time.
  std::function<void(TBitmap& picture)> EditPicture;
  // Every worker measures its results (TBatchWorker::MeasureQuality).
  bool MeasureQuality = false;
  // The run's options (fit, never bigger, dates); the tasks' destinations
  // already carry the suffix.
  TBatchOptions Options;
};

// How a parallel run ended.
struct TParallelSummary {
  std::size_t Done = 0;       // tasks that ran
  std::size_t Succeeded = 0;
  bool Stopped = false;
};

// Runs `tasks` with `settings` on `workers` threads (the calling thread is
// one of them; 1 or less runs everything on it, in list order). Every task's source, and every
// file of `otherSources` (sources of the run whose tasks the caller dropped
// or refused), is protected from every task's destination (TSourceGuard).
// `clock` stamps TIFF DateTime tags and is called from the worker threads.
TParallelSummary RunBatchTasks(const std::vector<TBatchTask>& tasks,
                               const TCompressionSettings& settings, int workers,
                               const TParallelCallbacks& callbacks,
                               const TLocalClock& clock = LocalTimeNow,
                               const std::vector<std::string>& otherSources = {});

}  // namespace plumvex
