/*
 * Loads the cairo and libuemf function tables for the EMF reader from their shared libraries, and
 * LoadOnce keeps each table after its first load.
 */
#include "core/platform/readers/emf_libraries.h"

namespace plumvex::readers {
namespace {

TLoadedTable<TCairo> LoadCairo() { return LoadFunctions<TCairo>("EMF support", PLUMVEX_CAIRO_SONAME); }
TLoadedTable<TUemf> LoadUemf() { return LoadFunctions<TUemf>("EMF support", PLUMVEX_UEMF_SONAME); }

}  // namespace

const TCairo& Cairo() { return LoadOnce<TCairo, &LoadCairo>(); }
const TUemf& Uemf() { return LoadOnce<TUemf, &LoadUemf>(); }

}  // namespace plumvex::readers
