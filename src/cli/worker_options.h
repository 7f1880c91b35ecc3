#pragma once
// The options that let plumvex-cli run as one worker of a larger job under a
// job engine (GNU parallel, Slurm arrays, Kubernetes Indexed Jobs): a share
// of the sources, a list of sources in a file, a manifest of what was done,
// and re-runs that skip what is done already.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "cli/shard.h"

namespace plumvex::cli {

// The worker options of one command line.
struct TWorkerOptions {
  std::optional<TShard> Shard;          // --shard K/N
  std::filesystem::path FilesFrom;      // --files-from FILE ("-": standard input)
  bool NullSeparated = false;           // --null: the list is NUL-separated
  std::filesystem::path Manifest;       // --manifest FILE
  bool SkipExisting = false;            // --skip-existing
};

// Takes option `name` when it is a worker option: `value` fetches its value,
// `noValue` refuses one given with "=". Returns false for any other option.
// Throws EUsageError for a bad value.
bool ParseWorkerOption(const std::string& name, const std::function<std::string()>& value,
                       const std::function<void()>& noValue, TWorkerOptions& options);

// Throws EUsageError for worker options that make no sense together
// (--null without --files-from).
void CheckWorkerOptions(const TWorkerOptions& options);

// The help lines of the worker options.
std::string WorkerOptionsHelp();

}  // namespace plumvex::cli
