#pragma once
// The libwmf functions the WMF reader calls, taken from the shared library on
// the first WMF file rather than linked into the program: libwmf brings
// freetype, fontconfig and X11 with it, a cost every start would pay.
#include <libwmf/api.h>
#include <libwmf/gd.h>

#include "core/platform/library_loader.h"

namespace plumvex::readers {

// Every libwmf function the WMF reader uses, by its own name.
#define PLUMVEX_WMF_FUNCTIONS(X)                                                     \
  X(wmf_api_create) X(wmf_api_destroy) X(wmf_gd_function) X(wmf_mem_open) X(wmf_scan) \
  X(wmf_display_size) X(wmf_play)

// TWmf: pointers to the libwmf functions, filled once per process.
struct TWmf {
  PLUMVEX_FUNCTION_TABLE(PLUMVEX_WMF_FUNCTIONS)
};

// The functions, loading libwmf (of the version this program was built
// against) on the first call; later calls, from any thread, return the same
// table. Throws EInvalidGraphic ("WMF support is not available: ...") naming
// the library or function that is missing; every later call throws the same.
const TWmf& Wmf();

}  // namespace plumvex::readers
