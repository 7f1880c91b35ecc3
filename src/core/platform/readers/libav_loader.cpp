#include "core/platform/readers/libav_loader.h"

extern "C" {
#include <libavutil/macros.h>
}

#include "core/platform/library_loader.h"

namespace plumvex::readers {
namespace {

// The sonames of the major versions whose headers this file was built with,
// so that the structures the reader looks into have the layout it expects.
constexpr const char* kUtil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kFormat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
constexpr const char* kCodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kScale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

TLoadedTable<TLibav> Load() {
  TLibraryLoader loader("AVI support");
  // libavutil first: the others depend on it.
  const auto Util = loader.Open(kUtil);
  const auto Format = loader.Open(kFormat);
  const auto Codec = loader.Open(kCodec);
  const auto Scale = loader.Open(kScale);
  TLibav functions;
#define PLUMVEX_LIBAV_RESOLVE(library, name) loader.Resolve(library, #name, functions.name);
  PLUMVEX_LIBAV_FUNCTIONS(PLUMVEX_LIBAV_RESOLVE)
#undef PLUMVEX_LIBAV_RESOLVE
  if (loader.Error().empty()) functions.av_log_set_level(AV_LOG_QUIET);
  return {functions, loader.Error()};
}

}  // namespace

const TLibav& Libav() { return LoadOnce<TLibav, &Load>(); }

}  // namespace plumvex::readers
