#include "core/platform/readers/wmf_loader.h"

namespace plumvex::readers {
namespace {

// libwmf proper; the player functions come from libwmflite, which it depends
// on and which the same handle finds.
TLoadedTable<TWmf> Load() { return LoadFunctions<TWmf>("WMF support", PLUMVEX_WMF_SONAME); }

}  // namespace

const TWmf& Wmf() { return LoadOnce<TWmf, &Load>(); }

}  // namespace plumvex::readers
