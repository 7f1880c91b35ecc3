#pragma once
// TWorkerRun: the worker side of one plumvex-cli run. It narrows the planned
// outputs to this worker's share (--shard) and drops the outputs that are
// done (--skip-existing, judged type by type), keeps the manifest
// (--manifest) as outputs finish, and notes the first fault that a later run
// may cure (a full disk, an I/O error of an output or of the manifest), which
// stops the run.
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
  // reports unreadable earlier lines on stderr. `settingsHash` is the run's
  // (SettingsHash), `outputHashes` each type's (OutputSettingsHash). Throws
  // EFileError naming the manifest when it cannot be opened (EStorageFault
  // when the storage is at fault).
  TWorkerRun(const TWorkerOptions& options, std::string settingsHash,
             std::map<TOutputFormat, std::string> outputHashes);

  // An output found up to date: Ok and Skipped, with the size of the file
  // that is there.
  struct TUpToDate {
    TBatchFileResult Result;
    TOutputFormat Type = TOutputFormat::JPG;
  };

  // Of the planned outputs (`tasks`, and `refused` with their `refusedTypes`,
  // refused before the run), keeps those of this worker's share that are not
  // done. The outputs found done are listed in UpToDate; a source all of
  // whose outputs are done gets its "skipped" line at once.
  void Plan(std::vector<TBatchTask>& tasks, std::vector<TBatchFileResult>& refused,
            std::vector<TOutputFormat>& refusedTypes);
  const std::vector<TUpToDate>& UpToDate() const { return upToDate_; }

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

  // The earlier record of `output` when it is done: its file is there as
  // recorded (or, without a manifest, not older than its source).
  std::optional<TManifestOutput> DoneOutput(const TBatchTask& output,
                                            const std::optional<TSourceStamp>& stamp) const;
  void Fault(const std::string& text, bool temporary);
  void Write(const TManifestLine& line);

  TWorkerOptions options_;
  std::string settingsHash_;
  std::map<TOutputFormat, std::string> outputHashes_;
  std::unique_ptr<TManifestFile> manifest_;
  std::map<std::string, TPending> pending_;  // by source path
  std::vector<TUpToDate> upToDate_;
  std::mutex faultMutex_;
  std::atomic<bool> stop_{false};
  std::string faultText_;
  bool faultTemporary_ = false;
};

}  // namespace plumvex::cli
