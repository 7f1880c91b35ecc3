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
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  if (bytes) *bytes = std::uint64_t(info.st_size);
  return info.st_mtim;
}

bool NotOlder(const timespec& a, const timespec& b) {
  return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

}  // namespace

TWorkerRun::TWorkerRun(const TWorkerOptions& options, std::string settingsHash)
    : options_(options), settingsHash_(std::move(settingsHash)) {
  if (options_.Manifest.empty()) return;
  manifest_ = std::make_unique<TManifestFile>(options_.Manifest, options_.SkipExisting);
  for (std::size_t line : manifest_->UnreadableLines())
    std::cerr << "plumvex-cli: manifest " << options_.Manifest.string() << " line " << line
              << " is not a manifest line and is ignored\n";
}

void TWorkerRun::Plan(std::vector<TBatchTask>& tasks, std::vector<TBatchFileResult>& refused,
                      std::vector<TOutputFormat>& refusedTypes) {
  if (options_.Shard) {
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
    for (std::size_t i = 0; i < refused.size(); ++i)
      if (share.Takes(refused[i].Source)) {
        keptRefused.push_back(std::move(refused[i]));
        keptTypes.push_back(refusedTypes[i]);
      }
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
  std::map<std::string, std::vector<TBatchTask>> outputsOf;
  std::map<std::string, std::size_t> refusedOf;
  for (const TBatchTask& t : tasks) {
    auto [it, added] = outputsOf.try_emplace(t.Source);
    if (added) order.push_back(t.Source);
    it->second.push_back(t);
  }
  for (const TBatchFileResult& r : refused) {
    if (!outputsOf.count(r.Source) && !refusedOf.count(r.Source)) order.push_back(r.Source);
    ++refusedOf[r.Source];
  }

  std::set<std::string> done;
  for (const std::string& source : order) {
    const std::optional<TSourceStamp> stamp = StampOf(source);
    const auto outputs = outputsOf.find(source);
    const std::size_t refusals = refusedOf.count(source) ? refusedOf[source] : 0;
    TManifestLine skippedLine;
    // A source with a refused output is never done: that output is missing.
    if (options_.SkipExisting && refusals == 0 && outputs != outputsOf.end() &&
        IsDone(source, outputs->second, stamp, skippedLine)) {
      done.insert(source);
      skipped_.push_back(source);
      if (manifest_) Write(skippedLine);
      continue;
    }
    if (!manifest_) continue;
    TPending& pending = pending_[source];
    pending.Line.Source = source;
    pending.Line.Stamp = stamp;
    pending.Line.SettingsHash = settingsHash_;
    pending.Line.Version = PLUMVEX_VERSION;
    pending.Remaining += refusals + (outputs != outputsOf.end() ? outputs->second.size() : 0);
  }
  std::erase_if(tasks, [&](const TBatchTask& t) { return done.count(t.Source) != 0; });
}

bool TWorkerRun::IsDone(const std::string& source, const std::vector<TBatchTask>& outputs,
                        const std::optional<TSourceStamp>& stamp, TManifestLine& skippedLine) const {
  if (!stamp) return false;
  if (!manifest_) {
    // As make judges a target: every output there, none older than its source.
    const std::optional<timespec> sourceTime = RegularFileTime(source);
    if (!sourceTime) return false;
    return std::all_of(outputs.begin(), outputs.end(), [&](const TBatchTask& o) {
      const std::optional<timespec> outputTime = RegularFileTime(o.Destination);
      return outputTime && NotOlder(*outputTime, *sourceTime);
    });
  }
  const auto it = manifest_->Earlier().find(ManifestKey(source));
  if (it == manifest_->Earlier().end()) return false;
  const TManifestLine& earlier = it->second;
  if ((earlier.Status != "ok" && earlier.Status != "skipped") || earlier.SettingsHash != settingsHash_ ||
      earlier.Stamp != stamp || earlier.Outputs.size() != outputs.size())
    return false;
  for (const TBatchTask& o : outputs) {
    const std::string type(FormatOf(o.Type).Name);
    const std::string destination = ManifestKey(o.Destination);
    const auto recorded = std::find_if(earlier.Outputs.begin(), earlier.Outputs.end(), [&](const TManifestOutput& r) {
      return r.Ok && r.Type == type && ManifestKey(r.Destination) == destination;
    });
    std::uint64_t bytes = 0;
    if (recorded == earlier.Outputs.end() || !RegularFileTime(o.Destination, &bytes) ||
        bytes != recorded->Bytes)
      return false;
  }
  skippedLine = earlier;
  skippedLine.Status = "skipped";
  skippedLine.Error.clear();
  skippedLine.Version = PLUMVEX_VERSION;
  return true;
}

void TWorkerRun::Finished(const TBatchFileResult& result, TOutputFormat type) {
  if (!result.Ok && result.StorageFault) Fault(result.Error, true);
  if (!manifest_) return;
  const auto it = pending_.find(result.Source);
  if (it == pending_.end()) return;
  TManifestLine& line = it->second.Line;
  TManifestOutput output{std::string(FormatOf(type).Name), result.Destination, result.Ok, result.Bytes, {}};
  if (result.Ok && result.Quality) output.Ssim = result.Quality->Ssim;
  line.Outputs.push_back(std::move(output));
  if (!result.Ok && line.Error.empty()) line.Error = result.Error;
  if (--it->second.Remaining > 0) return;
  line.Status = line.Error.empty() ? "ok" : "failed";
  Write(line);
  pending_.erase(it);
}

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
  if (stop_) return;
  faultText_ = text;
  faultTemporary_ = temporary;
  stop_ = true;
}

}  // namespace plumvex::cli
