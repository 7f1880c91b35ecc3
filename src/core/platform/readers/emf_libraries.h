#pragma once
// The cairo and libuemf functions the EMF reader calls, taken from the shared
// libraries on the first EMF file rather than linked into the program: cairo
// brings pixman, freetype, fontconfig and X11 with it, a cost every start
// would pay. libuemf must stay out of the program's global symbols in any
// case: it exports functions under libwmf's names (wmf_free, ...), which
// would take the place of libwmf's own when the WMF reader loads libwmf.
#include <cairo.h>

extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
}

#include "core/platform/library_loader.h"

namespace plumvex::readers {

// Every cairo function the EMF player uses, by its own name.
#define PLUMVEX_CAIRO_FUNCTIONS(X) \
  X(cairo_append_path) X(cairo_arc) X(cairo_arc_negative) X(cairo_clip) X(cairo_clip_extents) \
  X(cairo_close_path) X(cairo_copy_path) X(cairo_copy_path_flat) X(cairo_create) \
  X(cairo_curve_to) X(cairo_destroy) X(cairo_device_to_user_distance) X(cairo_fill) \
  X(cairo_fill_preserve) X(cairo_font_extents) X(cairo_get_fill_rule) X(cairo_get_matrix) \
  X(cairo_get_source) X(cairo_get_target) X(cairo_has_current_point) X(cairo_identity_matrix) \
  X(cairo_image_surface_create) X(cairo_image_surface_get_data) \
  X(cairo_image_surface_get_height) X(cairo_image_surface_get_stride) \
  X(cairo_image_surface_get_width) X(cairo_line_to) X(cairo_matrix_init) \
  X(cairo_matrix_init_identity) X(cairo_matrix_init_scale) X(cairo_matrix_init_translate) \
  X(cairo_matrix_invert) X(cairo_matrix_multiply) X(cairo_move_to) X(cairo_new_path) \
  X(cairo_new_sub_path) X(cairo_paint) X(cairo_path_destroy) \
  X(cairo_pattern_create_for_surface) X(cairo_pattern_destroy) X(cairo_pattern_set_extend) \
  X(cairo_pattern_set_filter) X(cairo_pattern_set_matrix) X(cairo_rectangle) \
  X(cairo_reset_clip) X(cairo_restore) X(cairo_save) X(cairo_scale) X(cairo_select_font_face) \
  X(cairo_set_dash) X(cairo_set_fill_rule) X(cairo_set_font_size) X(cairo_set_line_width) \
  X(cairo_set_matrix) X(cairo_set_source) X(cairo_set_source_rgb) X(cairo_set_source_surface) \
  X(cairo_show_text) X(cairo_status) X(cairo_stroke_preserve) X(cairo_surface_destroy) \
  X(cairo_surface_flush) X(cairo_surface_mark_dirty) X(cairo_surface_status) \
  X(cairo_text_extents) X(cairo_translate) X(cairo_user_to_device_distance)

// The libuemf record checks.
#define PLUMVEX_UEMF_FUNCTIONS(X) X(U_emf_record_sizeok) X(U_emf_record_safe)

// TCairo: pointers to the cairo functions, filled once per process.
struct TCairo {
  PLUMVEX_FUNCTION_TABLE(PLUMVEX_CAIRO_FUNCTIONS)
};
// TUemf: pointers to the libuemf functions, filled once per process.
struct TUemf {
  PLUMVEX_FUNCTION_TABLE(PLUMVEX_UEMF_FUNCTIONS)
};

// The functions, loading the library (of the version this program was built
// against) on the first call; later calls, from any thread, return the same
// table. Throw EInvalidGraphic ("EMF support is not available: ...") naming
// the library or function that is missing; every later call throws the same.
const TCairo& Cairo();
const TUemf& Uemf();

}  // namespace plumvex::readers
