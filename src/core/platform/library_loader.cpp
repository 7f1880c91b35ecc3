#include "core/platform/library_loader.h"

#include <dlfcn.h>

#include <utility>

namespace plumvex {

TLibraryLoader::TLibraryLoader(std::string feature) : feature_(std::move(feature)) {}

TLibraryLoader::TLibrary TLibraryLoader::Open(const char* soname) {
  TLibrary library{::dlopen(soname, RTLD_NOW | RTLD_LOCAL), soname};
  if (!library.Handle) {
    const char* why = ::dlerror();
    Record(std::string("cannot load ") + soname + (why ? std::string(" (") + why + ")" : ""));
  }
  return library;
}

void* TLibraryLoader::Symbol(const TLibrary& library, const char* name) {
  if (!library.Handle) return nullptr;
  void* const symbol = ::dlsym(library.Handle, name);
  if (!symbol) Record(library.Soname + " has no " + name);
  return symbol;
}

void TLibraryLoader::Record(const std::string& failure) {
  if (error_.empty()) error_ = feature_ + " is not available: " + failure;
}

}  // namespace plumvex
