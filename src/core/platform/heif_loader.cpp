#include "core/platform/heif_loader.h"

namespace plumvex {
namespace {

// The soname of the library the build found, so that the structures the
// reader fills in have the layout of the headers it uses.
TLoadedTable<THeif> Load() { return LoadFunctions<THeif>("HEIF support", PLUMVEX_HEIF_SONAME); }

}  // namespace

const THeif& Heif() { return LoadOnce<THeif, &Load>(); }

}  // namespace plumvex
