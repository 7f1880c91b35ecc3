#include "core/platform/readers/wmf_loader.h"

#include "core/platform/library_loader.h"

namespace plumvex::readers {
namespace {

TLoadedTable<TWmf> Load() {
  TLibraryLoader loader("WMF support");
  // libwmf proper; the player functions come from libwmflite, which it
  // depends on and which the same handle finds.
  const auto library = loader.Open(PLUMVEX_WMF_SONAME);
  TWmf functions;
#define PLUMVEX_WMF_RESOLVE(name) loader.Resolve(library, #name, functions.name);
  PLUMVEX_WMF_FUNCTIONS(PLUMVEX_WMF_RESOLVE)
#undef PLUMVEX_WMF_RESOLVE
  return {functions, loader.Error()};
}

}  // namespace

const TWmf& Wmf() { return LoadOnce<TWmf, &Load>(); }

}  // namespace plumvex::readers
