#pragma once
// Progress callbacks shared by readers, writers and pipelines, and the
// abort flag they watch.
#include <functional>

namespace plumvex {

// Percent done (0..100) of one read or write.
using TPercentProgress = std::function<void(int percent)>;

// One step of a staged run: draw `percent` of stage `stage` of `stages`
// (1 <= stage <= stages), as the main window's progress bar does.
using TStageProgress = std::function<void(int stage, int stages, int percent)>;

// The part of the I/O component a reader or writer sees while it runs: the
// progress event and the abort flag, which the caller (or the progress
// handler) may set to stop the work after the current row, and which a writer
// sets when it fails.
struct TIOProgressContext {
  TPercentProgress OnProgress;
  bool Aborting = false;
};

}  // namespace plumvex
