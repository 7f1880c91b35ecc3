#include "core/platform/avif_loader.h"

#include "core/platform/library_loader.h"

namespace plumvex {
namespace {

TLoadedTable<TAvif> Load() {
  TLibraryLoader loader("AVIF support");
  // The soname of the library the build found, so that the structures the
  // reader and writer fill in have the layout of the headers they use.
  const auto library = loader.Open(PLUMVEX_AVIF_SONAME);
  TAvif functions;
#define PLUMVEX_AVIF_RESOLVE(name) loader.Resolve(library, #name, functions.name);
  PLUMVEX_AVIF_FUNCTIONS(PLUMVEX_AVIF_RESOLVE)
#undef PLUMVEX_AVIF_RESOLVE
  return {functions, loader.Error()};
}

}  // namespace

const TAvif& Avif() { return LoadOnce<TAvif, &Load>(); }

}  // namespace plumvex
