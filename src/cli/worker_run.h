#pragma once
// TWorkerRun: the worker side of one plumvex-cli run. It narrows the planned
// outputs to this worker's share (--shard) and drops the sources whose results
// are done (--skip-existing), keeps the manifest (--manifest) as outputs
// finish, and notes the first fault that a later run may cure (a full disk,
// an I/O error of an output or of the manifest), which stops the run.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/manifest.h"
#include "cli/worker_options.h"
#include "core/batch/batch_parallel.h"

namespace plumvex::cli {

// The worker side of one run; see the file comment.
class TWorkerRun {
 public:
  // Opens the manifest (reading its earlier lines for --skip-existing) and
  // reports unreadable earlier lines on stderr. Throws EFileError naming the
  // manifest when it cannot be opened (EStorageFault when the storage is at
  // fault).
  TWorkerRun(const TWorkerOptions& options, std::string settingsHash);

  // Of the planned outputs (`tasks`, and `refused` with their `refusedTypes`,
  // refused before the run), keeps those of this worker's share whose source
  // is not done. The sources found done are listed in SkippedSources and
  // their "skipped" lines written.
  void Plan(std::vector<TBatchTask>& tasks, std::vector<TBatchFileResult>& refused,
            std::vector<TOutputFormat>& refusedTypes);
  const std::vector<std::string>& SkippedSources() const { return skipped_; }

  // Records a finished output (written, failed or refused). Once every
  // output of its source is in, the source's manifest line is written. Never
  // throws: a manifest that cannot be written becomes the run's fault.
  void Finished(const TBatchFileResult& result, TOutputFormat type);

  // True once a fault stopped the run (from any thread).
  bool ShouldStop() const { return stop_.load(); }
  // The fault that stopped the run, and whether a later run may cure it.
  const std::string& FaultText() const { return faultText_; }
  bool FaultIsTemporary() const { return faultTemporary_; }

 private:
  // A source of this worker: its stamp and the outputs still to come.
  struct TPending {
    TManifestLine Line;
    std::size_t Remaining = 0;
  };

  bool IsDone(const std::string& source, const std::vector<TBatchTask>& outputs,
              const std::optional<TSourceStamp>& stamp, TManifestLine& skippedLine) const;
  void Fault(const std::string& text, bool temporary);
  void Write(const TManifestLine& line);

  TWorkerOptions options_;
  std::string settingsHash_;
  std::unique_ptr<TManifestFile> manifest_;
  std::map<std::string, TPending> pending_;  // by source path
  std::vector<std::string> skipped_;
  std::mutex faultMutex_;
  std::atomic<bool> stop_{false};
  std::string faultText_;
  bool faultTemporary_ = false;
};

}  // namespace plumvex::cli
