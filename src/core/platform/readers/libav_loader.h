#pragma once
// The libav functions the AVI reader calls, taken from the shared libraries on
// the first AVI read rather than linked into the program: libavformat and
// libavcodec pull in over a hundred further libraries (codecs, TLS, X11, ...)
// whose loading at every start would cost more CPU time than compressing a
// small picture. Programs that never read an AVI file never load them.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace plumvex::readers {

// Every libav function the AVI reader uses, by its own name.
#define PLUMVEX_LIBAV_FUNCTIONS(X)                                                        \
  X(Util, av_log_set_level) X(Util, av_malloc) X(Util, av_free) X(Util, av_freep)          \
  X(Util, av_strerror) X(Util, av_frame_alloc) X(Util, av_frame_free)                      \
  X(Format, avio_alloc_context) X(Format, avio_context_free)                               \
  X(Format, avformat_alloc_context) X(Format, avformat_open_input)                          \
  X(Format, avformat_close_input) X(Format, av_find_input_format)                           \
  X(Format, avformat_find_stream_info) X(Format, av_find_best_stream)                      \
  X(Format, av_read_frame) X(Codec, avcodec_alloc_context3) X(Codec, avcodec_free_context) \
  X(Codec, avcodec_parameters_to_context) X(Codec, avcodec_open2)                          \
  X(Codec, avcodec_receive_frame) X(Codec, avcodec_send_packet) X(Codec, av_packet_alloc)  \
  X(Codec, av_packet_free) X(Codec, av_packet_unref) X(Scale, sws_getContext)              \
  X(Scale, sws_scale) X(Scale, sws_freeContext)

// TLibav: pointers to the libav functions, filled once per process.
struct TLibav {
#define PLUMVEX_LIBAV_FIELD(library, name) decltype(&::name) name = nullptr;
  PLUMVEX_LIBAV_FUNCTIONS(PLUMVEX_LIBAV_FIELD)
#undef PLUMVEX_LIBAV_FIELD
};

// The functions, loading the libraries (of the major versions this program
// was built against) on the first call; later calls, from any thread, return
// the same table. Throws EInvalidGraphic naming what is missing when a
// library or a function cannot be loaded; every later call throws the same.
const TLibav& Libav();

}  // namespace plumvex::readers
