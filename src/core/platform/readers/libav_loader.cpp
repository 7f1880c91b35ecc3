#include "core/platform/readers/libav_loader.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

extern "C" {
#include <libavutil/macros.h>
}

#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

// The sonames of the major versions whose headers this file was built with,
// so that the structures the reader looks into have the layout it expects.
constexpr const char* kUtil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kFormat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kCodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kScale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

// The loaded table, or why it could not be loaded.
struct TLoaded {
  TLibav Functions;
  std::string Error;
};

void* Open(const char* soname, std::string& error) {
  // Never closed: the functions stay in use until the process ends.
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle && error.empty()) {
    const char* why = ::dlerror();
    error = std::string("AVI support is not available: cannot load ") + soname +
            (why ? std::string(" (") + why + ")" : std::string());
  }
  return handle;
}

template <class Function>
void Resolve(void* handle, const char* name, Function& function, std::string& error) {
  if (!handle) return;
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  if (!function && error.empty())
    error = std::string("AVI support is not available: libav has no ") + name;
}

TLoaded Load() {
  TLoaded loaded;
  std::string& error = loaded.Error;
  // libavutil first: the others depend on it.
  void* const Util = Open(kUtil, error);
  void* const Format = Open(kFormat, error);
  void* const Codec = Open(kCodec, error);
  void* const Scale = Open(kScale, error);
#define PLUMVEX_LIBAV_RESOLVE(library, name) Resolve(library, #name, loaded.Functions.name, error);
  PLUMVEX_LIBAV_FUNCTIONS(PLUMVEX_LIBAV_RESOLVE)
#undef PLUMVEX_LIBAV_RESOLVE
  if (error.empty()) loaded.Functions.av_log_set_level(AV_LOG_QUIET);
  return loaded;
}

}  // namespace

const TLibav& Libav() {
  static std::once_flag once;
  static TLoaded* loaded = nullptr;
  // Kept for the life of the process, like the libraries it points into.
  std::call_once(once, [] { loaded = new TLoaded(Load()); });
  if (!loaded->Error.empty()) Fail(loaded->Error);
  return loaded->Functions;
}

}  // namespace plumvex::readers
