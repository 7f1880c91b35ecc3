#include "core/batch/batch_parallel.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "core/batch/source_guard.h"

namespace plumvex {
namespace {

// Task indices grouped by destination, groups in the order of their first task.
std::vector<std::vector<std::size_t>> GroupByDestination(const std::vector<TBatchTask>& tasks) {
  std::vector<std::vector<std::size_t>> groups;
  std::map<std::string, std::size_t> groupOf;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const auto [it, added] = groupOf.emplace(tasks[i].Destination, groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(i);
  }
  return groups;
}

// Finished results waiting to be reported in task order.
class TOrderedReports {
 public:
  TOrderedReports(std::size_t count, const TParallelCallbacks& callbacks)
      : slots_(count), callbacks_(callbacks) {}

  void Finish(std::size_t index, TBatchFileResult result) {
    std::lock_guard lock(mutex_);
    slots_[index] = std::move(result);
    ReportReady(false);
  }

  // After the workers ended: reports what is left, skipping tasks that never ran.
  void Flush() {
    std::lock_guard lock(mutex_);
    ReportReady(true);
  }

  std::size_t Done() const { return done_; }
  std::size_t Succeeded() const { return succeeded_; }

 private:
  void ReportReady(bool skipMissing) {
    while (next_ < slots_.size() && (slots_[next_] || skipMissing)) {
      if (slots_[next_]) {
        ++done_;
        if (slots_[next_]->Ok) ++succeeded_;
        if (callbacks_.FileDone) callbacks_.FileDone(next_, *slots_[next_]);
        slots_[next_].reset();
      }
      ++next_;
    }
  }

  std::mutex mutex_;
  std::vector<std::optional<TBatchFileResult>> slots_;
  const TParallelCallbacks& callbacks_;
  std::size_t next_ = 0, done_ = 0, succeeded_ = 0;
};

}  // namespace

TParallelSummary RunBatchTasks(const std::vector<TBatchTask>& tasks,
                               const TCompressionSettings& settings, int workers,
                               const TParallelCallbacks& callbacks, const TLocalClock& clock) {
  std::vector<std::filesystem::path> sources;
  for (const TBatchTask& t : tasks) sources.emplace_back(t.Source);
  const TSourceGuard guard(sources);
  const auto groups = GroupByDestination(tasks);

  TOrderedReports reports(tasks.size(), callbacks);
  std::atomic<std::size_t> nextGroup{0};
  std::atomic<bool> stopped{false};
  std::mutex stopMutex;
  const auto work = [&] {
    TBatchWorker worker(clock);
    worker.EditPicture = callbacks.EditPicture;
    for (;;) {
      {
        std::lock_guard lock(stopMutex);
        if (stopped || (callbacks.StopRequested && callbacks.StopRequested())) {
          stopped = true;
          return;
        }
      }
      const std::size_t g = nextGroup.fetch_add(1);
      if (g >= groups.size()) return;
      for (std::size_t index : groups[g]) {
        const TBatchTask& t = tasks[index];
        reports.Finish(index,
                       worker.CompressFile(t.Source, t.Destination, t.Type, settings, guard));
      }
    }
  };

  const std::size_t threads =
      std::clamp<std::size_t>(std::size_t(std::max(workers, 1)), 1, std::max<std::size_t>(groups.size(), 1));
  std::vector<std::thread> pool;
  for (std::size_t i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  reports.Flush();

  TParallelSummary summary;
  summary.Done = reports.Done();
  summary.Succeeded = reports.Succeeded();
  summary.Stopped = stopped && summary.Done < tasks.size();
  return summary;
}

}  // namespace plumvex
