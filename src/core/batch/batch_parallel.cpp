/*
 * Runs a list of conversion tasks on a pool of threads and reports the results in list order.
 * GroupTasks joins tasks that share a source or a destination into groups, and one thread runs
 * each group in order. Threads take whole groups from a shared counter. Each finished result goes
 * into TOrderedReports, which calls FileDone for the longest finished run of leading tasks, so
 * callers see task order although groups finish in any order.
 */
#include "core/batch/batch_parallel.h"

#include "core/platform/usable_cores.h"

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

// Task indices grouped so that tasks sharing a destination or a source run on
// one worker in list order (the later write wins, one source is read once);
// groups in the order of their first task.
std::vector<std::vector<std::size_t>> GroupTasks(const std::vector<TBatchTask>& tasks) {
  // This is union-find over task indices, where each task starts as its own root.
  std::vector<std::size_t> parent(tasks.size());
  for (std::size_t i = 0; i < tasks.size(); ++i) parent[i] = i;
  const auto root = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  std::map<std::string, std::size_t> firstOfDestination, firstOfSource;
  const auto link = [&](std::map<std::string, std::size_t>& seen, const std::string& key,
                        std::size_t i) {
    const auto [it, added] = seen.emplace(key, i);
    // A repeated key merges this task's set into that of the first task with the key. For example,
    // tasks 0 a→x, 1 b→y and 2 a→y form one group, linked through source a and destination y.
    if (!added) parent[root(i)] = root(it->second);
  };
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    link(firstOfDestination, tasks[i].Destination, i);
    link(firstOfSource, tasks[i].Source, i);
  }
  std::vector<std::vector<std::size_t>> groups;
  std::map<std::size_t, std::size_t> groupOfRoot;
  // Indices are visited in increasing order, so each group lists its tasks in list order and
  // groups come in the order of their first task.
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    const auto [it, added] = groupOfRoot.emplace(root(i), groups.size());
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
    // Each index is finished once, by the thread that ran it, and the mutex also keeps FileDone
    // calls from overlapping.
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
    // Reporting moves only over consecutive filled slots, and skipMissing lets it pass empty ones.
    // For example, with slots 0 and 2 filled and 1 empty, Finish reports 0 and stops at 1, while
    // Flush passes over 1 and reports 2.
    while (next_ < slots_.size() && (slots_[next_] || skipMissing)) {
      if (slots_[next_]) {
        ++done_;
        if (slots_[next_]->Ok) ++succeeded_;
        if (callbacks_.FileDone) callbacks_.FileDone(next_, *slots_[next_]);
        // The slot is emptied once reported, so reported results are not kept.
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
                               const TParallelCallbacks& callbacks, const TLocalClock& clock,
                               const std::vector<std::string>& otherSources) {
  std::vector<std::filesystem::path> sources;
  for (const TBatchTask& t : tasks) sources.emplace_back(t.Source);
  // otherSources are guarded too although no task reads them, so that no output here is written
  // over them.
  for (const std::string& s : otherSources) sources.emplace_back(s);
  const TSourceGuard guard(sources);
  const auto groups = GroupTasks(tasks);

  TOrderedReports reports(tasks.size(), callbacks);
  std::atomic<std::size_t> nextGroup{0};
  std::atomic<bool> stopped{false};
  std::mutex stopMutex;
  // The pool has at least one thread and at most one per group, and a workers value below 1 counts
  // as 1. For example, 8 workers with 3 groups give 3 threads.
  const std::size_t threads =
      std::clamp<std::size_t>(std::size_t(std::max(workers, 1)), 1, std::max<std::size_t>(groups.size(), 1));
  const auto work = [&] {
    TBatchWorker worker(clock);
    worker.EditPicture = callbacks.EditPicture;
    worker.MeasureQuality = callbacks.MeasureQuality;
    worker.EncoderThreads = EncoderThreadsPerJob(int(threads));
    for (;;) {
      {
        std::lock_guard lock(stopMutex);
        // The stop check runs only between groups, so a group that has started runs to its end.
        // Once one thread sees a stop, stopped keeps every other thread from taking a new group.
        if (stopped || (callbacks.StopRequested && callbacks.StopRequested())) {
          stopped = true;
          return;
        }
      }
      const std::size_t g = nextGroup.fetch_add(1);
      if (g >= groups.size()) return;
      // Consecutive tasks of one source share one reading of it.
      const std::vector<std::size_t>& group = groups[g];
      for (std::size_t first = 0; first < group.size();) {
        std::size_t end = first + 1;
        while (end < group.size() && tasks[group[end]].Source == tasks[group[first]].Source) ++end;
        std::vector<TBatchOutput> outputs;
        for (std::size_t k = first; k < end; ++k)
          outputs.push_back({tasks[group[k]].Type, tasks[group[k]].Destination});
        std::vector<TBatchFileResult> results =
            worker.CompressSource(tasks[group[first]].Source, outputs, settings, guard);
        // results is indexed like outputs, with one result per output of the call.
        for (std::size_t k = first; k < end; ++k)
          reports.Finish(group[k], std::move(results[k - first]));
        first = end;
      }
    }
  };

  std::vector<std::thread> pool;
  for (std::size_t i = 1; i < threads; ++i) pool.emplace_back(work);
  // The calling thread is a worker too, which is why the loop above starts threads - 1 extra
  // threads.
  work();
  for (std::thread& t : pool) t.join();
  // Flush runs after the join, so no Finish can race it, and the tasks left unrun after a stop are
  // passed over.
  reports.Flush();

  TParallelSummary summary;
  summary.Done = reports.Done();
  summary.Succeeded = reports.Succeeded();
  // Stopped is set only when a stop actually left tasks unrun; a stop seen after the last group
  // leaves it false.
  summary.Stopped = stopped && summary.Done < tasks.size();
  return summary;
}

}  // namespace plumvex
