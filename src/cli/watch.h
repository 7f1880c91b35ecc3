#pragma once
// Watching a folder: plumvex-cli --watch DIR -o OUT keeps running and converts
// each picture that appears in DIR (created, written or moved in), once it has
// stopped growing: its size and modification time have stayed the same for
// kWatchSettle. A copy written in parts, with pauses shorter than that, is
// taken once, after its last part. Hidden files (the scratch files writers
// use), names no reader takes, subfolders, and the results this watch wrote
// itself (when OUT is DIR) are left alone. Pictures already in DIR at the
// start are not converted. A file written again later is converted again.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/batch/batch_parallel.h"

namespace plumvex::cli {

// How long a file must stay unchanged before it is taken.
inline constexpr std::chrono::milliseconds kWatchSettle{1000};

// What a watch converts each picture into.
struct TWatchJob {
  std::filesystem::path Folder;     // DIR
  std::filesystem::path OutputDir;  // OUT
  std::vector<TOutputFormat> Types;
  std::string Suffix;
};

// Watches until `stop()` is true (polled at least every 100 ms), handing
// each settled picture's outputs, one per type, to `convert`; whatever
// `convert` reports about bad files, the watch goes on. `ready` (may be
// empty) runs once the watch is in place. Throws std::runtime_error naming the
// folder when it cannot be watched.
void WatchFolder(const TWatchJob& job, const std::function<void(std::vector<TBatchTask>)>& convert,
                 const std::function<bool()>& stop, const std::function<void()>& ready = {});

}  // namespace plumvex::cli
