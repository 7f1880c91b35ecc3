#include "core/platform/readers/emf_libraries.h"

#include "core/platform/library_loader.h"

namespace plumvex::readers {
namespace {

#define PLUMVEX_EMF_RESOLVE(name) loader.Resolve(library, #name, functions.name);

TLoadedTable<TCairo> LoadCairo() {
  TLibraryLoader loader("EMF support");
  const auto library = loader.Open(PLUMVEX_CAIRO_SONAME);
  TCairo functions;
  PLUMVEX_CAIRO_FUNCTIONS(PLUMVEX_EMF_RESOLVE)
  return {functions, loader.Error()};
}

TLoadedTable<TUemf> LoadUemf() {
  TLibraryLoader loader("EMF support");
  const auto library = loader.Open(PLUMVEX_UEMF_SONAME);
  TUemf functions;
  PLUMVEX_UEMF_FUNCTIONS(PLUMVEX_EMF_RESOLVE)
  return {functions, loader.Error()};
}

#undef PLUMVEX_EMF_RESOLVE

}  // namespace

const TCairo& Cairo() { return LoadOnce<TCairo, &LoadCairo>(); }
const TUemf& Uemf() { return LoadOnce<TUemf, &LoadUemf>(); }

}  // namespace plumvex::readers
