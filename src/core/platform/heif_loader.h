#pragma once
// The libheif functions the HEIF reader calls, taken from the shared library
// on the first HEIF picture read rather than linked into the program: libheif
// brings its HEVC and AV1 codecs (libde265, x265, dav1d, aom), whose loading
// would slow down every start. Runs without HEIF pictures never load them.
#include <libheif/heif.h>

#include "core/platform/library_loader.h"

namespace plumvex {

// Every libheif function the reader uses, by its own name.
#define PLUMVEX_HEIF_FUNCTIONS(X)                                                            \
  X(heif_check_filetype) X(heif_context_alloc) X(heif_context_free)                          \
  X(heif_context_read_from_memory_without_copy) X(heif_context_get_primary_image_handle)     \
  X(heif_image_handle_release) X(heif_image_handle_get_width) X(heif_image_handle_get_height) \
  X(heif_image_handle_has_alpha_channel) X(heif_image_handle_is_premultiplied_alpha)        \
  X(heif_decoding_options_alloc)                                                             \
  X(heif_decoding_options_free) X(heif_decode_image) X(heif_image_release)                   \
  X(heif_image_get_width) X(heif_image_get_height) X(heif_image_get_plane_readonly)          \
  X(heif_image_get_bits_per_pixel_range)                                                     \
  X(heif_image_handle_get_number_of_metadata_blocks)                                         \
  X(heif_image_handle_get_list_of_metadata_block_IDs) X(heif_image_handle_get_metadata_size) \
  X(heif_image_handle_get_metadata) X(heif_image_handle_get_color_profile_type)              \
  X(heif_image_handle_get_raw_color_profile_size) X(heif_image_handle_get_raw_color_profile)  \
  X(heif_image_handle_get_nclx_color_profile) X(heif_nclx_color_profile_free)

// THeif: pointers to the libheif functions, filled once per process.
struct THeif {
  PLUMVEX_FUNCTION_TABLE(PLUMVEX_HEIF_FUNCTIONS)
};

// The functions, loading libheif (of the version this program was built
// against) on the first call; later calls, from any thread, return the same
// table. Throws EInvalidGraphic ("HEIF support is not available: ...") naming
// the library or function that is missing; every later call throws the same.
const THeif& Heif();

}  // namespace plumvex
