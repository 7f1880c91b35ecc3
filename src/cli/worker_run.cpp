/*
 * Carries out the worker options for one run. Plan narrows the task list to this worker's share
 * and drops the outputs already done. Finished is then called for each output still to come and
 * writes a source's manifest line when the last of its outputs is in. pending_ links the two: Plan
 * opens one entry per source with the count of outputs still to come, and Finished counts it down.
 * The first fault from an output or a manifest write is kept by Fault, which sets the stop flag
 * that callers poll.
 */
#include "cli/worker_run.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

#include <sys/stat.h>

#include "core/batch/source_guard.h"
#include "core/platform/file_replace.h"

namespace plumvex::cli {
namespace {

// The file's modification time, when it is a regular file.
std::optional<timespec> RegularFileTime(const std::string& path, std::uint64_t* bytes = nullptr) {
  // stat follows symbolic links, so a link to a regular file counts as one; a missing path or a
  // folder gives nullopt.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (bytes) *bytes = std::uint64_t(info.st_size);
  return info.st_mtim;
}

// Seconds are compared first and nanoseconds only on a tie. For example, (5 s, 10 ns) against (5
// s, 9 ns) gives true, and equal times give true as well.
bool NotOlder(const timespec& a, const timespec& b) {
  return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

}  // namespace

TWorkerRun::TWorkerRun(const TWorkerOptions& options, std::string settingsHash,
                       std::map<TOutputFormat, std::string> outputHashes)
    : options_(options), settingsHash_(std::move(settingsHash)), outputHashes_(std::move(outputHashes)) {
  // Without --manifest no manifest_ is created, and Plan and Finished then skip all manifest
  // bookkeeping.
  if (options_.Manifest.empty()) return;
  manifest_ = std::make_unique<TManifestFile>(options_.Manifest, options_.SkipExisting);
  // Unreadable earlier lines are only reported; the run goes on with the lines that could be read.
  for (std::size_t line : manifest_->UnreadableLines())
    std::cerr << "plumvex-cli: manifest " << options_.Manifest.string() << " line " << line
              << " is not a manifest line and is ignored\n";
}

void TWorkerRun::Plan(std::vector<TBatchTask>& tasks, std::vector<TBatchFileResult>& refused,
                      std::vector<TOutputFormat>& refusedTypes) {
  if (options_.Shard) {
    // Sources of tasks and of refused entries both go into the deal, so the shares are computed
    // over every planned source.
    std::vector<std::string> all;
    for (const TBatchTask& t : tasks) all.push_back(t.Source);
    for (const TBatchFileResult& r : refused) all.push_back(r.Source);
    const TShardFilter share(all, *options_.Shard);
    // The engine guards the sources of the tasks it runs, which are this
    // share's only; a source of another share must be kept from this one's
    // results as well.
    const TSourceGuard everySource(std::vector<std::filesystem::path>(all.begin(), all.end()));
    std::vector<TBatchFileResult> keptRefused;
    std::vector<TOutputFormat> keptTypes;
    // refused and refusedTypes are parallel vectors, so both are rebuilt together and index i
    // still pairs a result with its type.
    for (std::size_t i = 0; i < refused.size(); ++i)
      if (share.Takes(refused[i].Source)) {
        keptRefused.push_back(std::move(refused[i]));
        keptTypes.push_back(refusedTypes[i]);
      }
    // A task of this share whose destination is a source of the whole batch is not run. It becomes
    // a refusal that keeps its type and counts toward the manifest like any other refused output.
    std::erase_if(tasks, [&](const TBatchTask& t) {
      if (!share.Takes(t.Source)) return true;
      if (!everySource.IsSource(t.Destination)) return false;
      TBatchFileResult r;
      r.Source = t.Source;
      r.Destination = t.Destination;
      r.Error = "Cannot write " + t.Destination + ": it is a source file of this batch and is left as it is";
      keptRefused.push_back(std::move(r));
      keptTypes.push_back(t.Type);
      return true;
    });
    refused = std::move(keptRefused);
    refusedTypes = std::move(keptTypes);
  }

  // The sources in the order of their first output, with their outputs.
  std::vector<std::string> order;
  // Both maps are keyed by source, and order keeps each source's first appearance, tasks before
  // refusals, so sources are visited in plan order.
  std::map<std::string, std::vector<TBatchTask>> outputsOf;
  std::map<std::string, std::size_t> refusedOf;
  for (const TBatchTask& t : tasks) {
    auto [it, added] = outputsOf.try_emplace(t.Source);
    if (added) order.push_back(t.Source);
    it->second.push_back(t);
  }
  for (const TBatchFileResult& r : refused) {
    // A source that has only refused outputs still enters order, so it gets a manifest line once
    // its refusals are reported.
    if (!outputsOf.count(r.Source) && !refusedOf.count(r.Source)) order.push_back(r.Source);
    ++refusedOf[r.Source];
  }

  // Output by output: a run that adds a type, or changes one type's
  // settings, makes only what is missing or stale.
  std::set<std::pair<std::string, std::string>> done;  // (source, destination)
  for (const std::string& source : order) {
    // The stamp is taken once per source and shared by all of its outputs.
    const std::optional<TSourceStamp> stamp = StampOf(source);
    const auto outputs = outputsOf.find(source);
    const std::size_t refusals = refusedOf.count(source) ? refusedOf[source] : 0;
    std::vector<TManifestOutput> kept;  // the outputs found done, as recorded
    std::size_t toMake = 0;
    if (outputs != outputsOf.end()) {
      for (const TBatchTask& output : outputs->second) {
        std::optional<TManifestOutput> record;
        // Without --skip-existing every output is to be made, and kept stays empty.
        if (options_.SkipExisting) record = DoneOutput(output, stamp);
        if (!record) {
          ++toMake;
          continue;
        }
        // The pairs are collected here and their tasks are erased in one pass after the loop.
        done.emplace(source, output.Destination);
        TUpToDate skipped;
        skipped.Type = output.Type;
        skipped.Result.Source = source;
        skipped.Result.Destination = output.Destination;
        skipped.Result.Ok = true;
        skipped.Result.Skipped = true;
        skipped.Result.Bytes = record->Bytes;
        skipped.Result.SourceBytes = stamp ? stamp->Bytes : 0;
        upToDate_.push_back(std::move(skipped));
        // The copied record is marked Skipped in the new line, as an output kept from before
        // rather than made now.
        record->Skipped = true;
        kept.push_back(std::move(*record));
      }
    }
    if (!manifest_) continue;
    // operator[] creates the entry if it is missing, and Remaining is added to, not set. For
    // example, 1 refusal and 2 outputs to make give Remaining 3, and Finished writes the line on
    // its third call.
    TPending& pending = pending_[source];
    pending.Line.Source = source;
    pending.Line.Stamp = stamp;
    pending.Line.SettingsHash = settingsHash_;
    pending.Line.Version = PLUMVEX_VERSION;
    for (TManifestOutput& record : kept) pending.Line.Outputs.push_back(std::move(record));
    pending.Remaining += refusals + toMake;
    // With nothing left to come, no Finished call would write this line, so it is written now as
    // skipped.
    if (pending.Remaining == 0) {
      pending.Line.Status = "skipped";
      Write(pending.Line);
      pending_.erase(source);
    }
  }
  std::erase_if(tasks, [&](const TBatchTask& t) { return done.count({t.Source, t.Destination}) != 0; });
}

std::optional<TManifestOutput> TWorkerRun::DoneOutput(const TBatchTask& output,
                                                      const std::optional<TSourceStamp>& stamp) const {
  // Without a stamp of the source, no output counts as done.
  if (!stamp) return std::nullopt;
  std::uint64_t bytes = 0;
  if (!manifest_) {
    // As make judges a target: the output there, not older than its source.
    const std::optional<timespec> sourceTime = RegularFileTime(output.Source);
    const std::optional<timespec> outputTime = RegularFileTime(output.Destination, &bytes);
    // For example, an output whose time equals its source's to the nanosecond counts as done,
    // while one a nanosecond older does not.
    if (!sourceTime || !outputTime || !NotOlder(*outputTime, *sourceTime)) return std::nullopt;
    // The record has the type name and the size on disk but no hash, so the judgement rests on
    // time alone.
    TManifestOutput record{std::string(FormatOf(output.Type).Name), output.Destination, true, bytes, {}, {}, false, false};
    return record;
  }
  // The source and the destinations are compared through ManifestKey, the same key that Earlier()
  // is looked up by.
  const auto it = manifest_->Earlier().find(ManifestKey(output.Source));
  if (it == manifest_->Earlier().end()) return std::nullopt;
  const TManifestLine& earlier = it->second;
  // A changed source stamp rules out every recorded output of that source at once.
  if (earlier.Stamp != stamp) return std::nullopt;
  const std::string type(FormatOf(output.Type).Name);
  const std::string destination = ManifestKey(output.Destination);
  // Only a recorded output that succeeded, with the same type and destination, can stand for this
  // task.
  const auto recorded = std::find_if(earlier.Outputs.begin(), earlier.Outputs.end(), [&](const TManifestOutput& r) {
    return r.Ok && r.Type == type && ManifestKey(r.Destination) == destination;
  });
  if (recorded == earlier.Outputs.end()) return std::nullopt;
  // A line of an older version has no hash per output; its run's hash stands
  // for all of its outputs.
  const auto hash = outputHashes_.find(output.Type);
  const bool sameSettings = recorded->SettingsHash.empty()
                                ? earlier.SettingsHash == settingsHash_
                                : hash != outputHashes_.end() && recorded->SettingsHash == hash->second;
  if (!sameSettings) return std::nullopt;
  // A result that was not smaller than its source was never written: with
  // the same source and settings it would not be now either.
  if (!recorded->NotSmaller && (!RegularFileTime(output.Destination, &bytes) || bytes != recorded->Bytes))
    return std::nullopt;
  TManifestOutput record = *recorded;
  // The new line carries this run's hash for the type even when the earlier record had none.
  if (hash != outputHashes_.end()) record.SettingsHash = hash->second;
  return record;
}

void TWorkerRun::Finished(const TBatchFileResult& result, TOutputFormat type) {
  // Only a failed output flagged StorageFault stops the run; other failures are only recorded.
  if (!result.Ok && result.StorageFault) Fault(result.Error, true);
  if (!manifest_) return;
  const auto it = pending_.find(result.Source);
  // Sources with no pending entry, because they were settled in Plan or never planned, are
  // ignored.
  if (it == pending_.end()) return;
  TManifestLine& line = it->second.Line;
  TManifestOutput output{std::string(FormatOf(type).Name), result.Destination, result.Ok, result.Bytes, {}, {}, false, false};
  if (result.Ok && result.Quality) output.Ssim = result.Quality->Ssim;
  if (const auto hash = outputHashes_.find(type); hash != outputHashes_.end()) output.SettingsHash = hash->second;
  // NotSmaller marks an output that succeeded but was skipped; DoneOutput later accepts such a
  // record without looking for its file.
  output.NotSmaller = result.Ok && result.Skipped;
  line.Outputs.push_back(std::move(output));
  // The first failing output's error stands for the whole line, and later errors do not replace
  // it.
  if (!result.Ok && line.Error.empty()) line.Error = result.Error;
  // Remaining drops by one per call, and the line is written only when it reaches zero, so each
  // source gets one line.
  if (--it->second.Remaining > 0) return;
  line.Status = line.Error.empty() ? "ok" : "failed";
  Write(line);
  pending_.erase(it);
}

// Storage faults from the append become temporary faults, and any other exception a lasting one.
// Neither escapes, which keeps Finished from throwing.
void TWorkerRun::Write(const TManifestLine& line) {
  try {
    manifest_->Append(line);
  } catch (const EStorageFault& e) {
    Fault(e.what(), true);
  } catch (const std::exception& e) {
    Fault(e.what(), false);
  }
}

void TWorkerRun::Fault(const std::string& text, bool temporary) {
  std::lock_guard lock(faultMutex_);
  // Only the first fault is kept; once stop_ is set, later calls from any thread change nothing.
  if (stop_) return;
  faultText_ = text;
  faultTemporary_ = temporary;
  stop_ = true;
}

}  // namespace plumvex::cli
