#include "core/platform/avif_loader.h"

namespace plumvex {
namespace {

// The soname of the library the build found, so that the structures the
// reader and writer fill in have the layout of the headers they use.
TLoadedTable<TAvif> Load() { return LoadFunctions<TAvif>("AVIF support", PLUMVEX_AVIF_SONAME); }

}  // namespace

const TAvif& Avif() { return LoadOnce<TAvif, &Load>(); }

}  // namespace plumvex
