#pragma once
// Progress callbacks shared by readers, writers and pipelines.
#include <functional>

namespace plumvex {

// Percent done (0..100) of one read or write.
using TPercentProgress = std::function<void(int percent)>;

// One step of a staged run: draw `percent` of stage `stage` of `stages`
// (1 <= stage <= stages), as the main window's progress bar does.
using TStageProgress = std::function<void(int stage, int stages, int percent)>;

}  // namespace plumvex
