#include "core/platform/jxl_loader.h"

namespace plumvex {
namespace {

// The sonames of the libraries the build found, so that the structures the
// reader and writer fill in have the layout of the headers they use.
TLoadedTable<TJxl> Load() { return LoadFunctions<TJxl>("JPEG XL support", PLUMVEX_JXL_SONAME); }
TLoadedTable<TJxlThreads> LoadThreads() {
  return LoadFunctions<TJxlThreads>("JPEG XL support", PLUMVEX_JXL_THREADS_SONAME);
}

}  // namespace

const TJxl& Jxl() { return LoadOnce<TJxl, &Load>(); }

const TJxlThreads& JxlThreads() { return LoadOnce<TJxlThreads, &LoadThreads>(); }

TJxlThreadPool::TJxlThreadPool(int threads)
    : runner_(JxlThreads().JxlThreadParallelRunnerCreate(nullptr, std::size_t(threads > 0 ? threads : 1))) {
  if (!runner_) throw EInvalidGraphic("JPEG XL: cannot start the thread pool");
}

TJxlThreadPool::~TJxlThreadPool() { JxlThreads().JxlThreadParallelRunnerDestroy(runner_); }

}  // namespace plumvex
