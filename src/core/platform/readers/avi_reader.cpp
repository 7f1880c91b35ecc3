// AVI decoder over libavformat/libavcodec/libswscale: the first frame of the
// file's main video stream, whatever its codec, converted to 24 bits.
//
// The file is demuxed from memory through a custom AVIOContext and the AVI
// demuxer is named explicitly, so that no other demuxer guesses at the bytes.
// A file without a video stream, or with a codec this build cannot decode, is
// refused with its own message. libav is loaded on the first AVI read
// (libav_loader.h), which also switches its log output off.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "core/platform/readers/decoders.h"
#include "core/platform/readers/libav_loader.h"
#include "core/platform/readers/reader_support.h"

namespace plumvex::readers {
namespace {

constexpr std::uint8_t kRiff[] = {'R', 'I', 'F', 'F'};
constexpr std::uint8_t kAviForm[] = {'A', 'V', 'I', ' '};
constexpr int kIoBufferSize = 32768;
// Packets read while looking for the first decodable frame: far more than any
// codec's delay, few enough that a file of empty packets ends quickly.
constexpr int kMaxPackets = 4096;
// Video codecs can code a flat frame of any size in a few bytes, so no sound
// bound follows from the data. Past kFreeAviPixels a frame needs at least a
// byte of file per kMaxAviPixelsPerByte pixels: a real film is far larger,
// and a 16384 x 16384 claim then needs 64 KB.
constexpr std::uint64_t kFreeAviPixels = std::uint64_t(1) << 22;
constexpr std::uint64_t kMaxAviPixelsPerByte = 4096;

// The memory file libavformat reads.
struct TAviSource {
  std::span<const std::uint8_t> Data;
  std::size_t Position = 0;
};

int ReadPacket(void* opaque, std::uint8_t* buf, int size) {
  auto* s = static_cast<TAviSource*>(opaque);
  const std::size_t n = std::min<std::size_t>(std::size_t(std::max(size, 0)), s->Data.size() - s->Position);
  if (n == 0) return AVERROR_EOF;
  std::memcpy(buf, s->Data.data() + s->Position, n);
  s->Position += n;
  return int(n);
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
  auto* s = static_cast<TAviSource*>(opaque);
  if (whence & AVSEEK_SIZE) return std::int64_t(s->Data.size());
  std::int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = std::int64_t(s->Position); break;
    case SEEK_END: base = std::int64_t(s->Data.size()); break;
    default: return -1;
  }
  const std::int64_t target = base + offset;
  if (target < 0 || target > std::int64_t(s->Data.size())) return -1;
  s->Position = std::size_t(target);
  return target;
}

// Owners of the libav objects, released in the right order on every exit.
struct TIoDeleter {
  void operator()(AVIOContext* io) const {
    if (io) Libav().av_freep(&io->buffer);
    Libav().avio_context_free(&io);
  }
};
struct TFormatDeleter {
  void operator()(AVFormatContext* f) const { Libav().avformat_close_input(&f); }
};
struct TCodecDeleter {
  void operator()(AVCodecContext* c) const { Libav().avcodec_free_context(&c); }
};
struct TFrameDeleter {
  void operator()(AVFrame* f) const { Libav().av_frame_free(&f); }
};
struct TPacketDeleter {
  void operator()(AVPacket* p) const { Libav().av_packet_free(&p); }
};
struct TSwsDeleter {
  void operator()(SwsContext* s) const { Libav().sws_freeContext(s); }
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = "";
  Libav().av_strerror(code, text, sizeof text);
  return text;
}

// Sends packets of `stream` to the decoder until it hands back a frame.
std::unique_ptr<AVFrame, TFrameDeleter> FirstFrame(AVFormatContext* format, AVCodecContext* codec,
                                                   int stream) {
  std::unique_ptr<AVPacket, TPacketDeleter> packet(Libav().av_packet_alloc());
  std::unique_ptr<AVFrame, TFrameDeleter> frame(Libav().av_frame_alloc());
  if (!packet || !frame) throw std::bad_alloc();
  bool flushing = false;
  for (int n = 0; n < kMaxPackets; ++n) {
    const int received = Libav().avcodec_receive_frame(codec, frame.get());
    if (received == 0) return frame;
    if (received == AVERROR_EOF) break;
    if (received != AVERROR(EAGAIN)) Fail("corrupt AVI video data: " + AvError(received));
    if (flushing) break;
    const int read = Libav().av_read_frame(format, packet.get());
    if (read < 0) {
      flushing = true;
      Libav().avcodec_send_packet(codec, nullptr);
      continue;
    }
    if (packet->stream_index == stream) {
      const int sent = Libav().avcodec_send_packet(codec, packet.get());
      // A damaged packet may be followed by good ones; only give up at the end.
      (void)sent;
    }
    Libav().av_packet_unref(packet.get());
  }
  Fail("AVI file without a decodable video frame");
}

TBitmap ToBitmap(const AVFrame& frame) {
  CheckPictureSize(frame.width, frame.height);
  std::unique_ptr<SwsContext, TSwsDeleter> sws(
      Libav().sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width,
                             frame.height, AV_PIX_FMT_BGR24,
                             SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
                             nullptr));
  if (!sws) Fail("unsupported AVI pixel format");
  TBitmap bmp = TBitmap::Uninitialized(frame.width, frame.height, 24);
  // The bitmap's rows lie bottom-up in memory: start at the top row and step
  // backwards.
  std::uint8_t* dst[4] = {bmp.Row(0), nullptr, nullptr, nullptr};
  const int dstStride[4] = {-int(bmp.RowStride()), 0, 0, 0};
  if (Libav().sws_scale(sws.get(), frame.data, frame.linesize, 0, frame.height, dst, dstStride) !=
      frame.height)
    Fail("cannot convert the AVI frame");
  return bmp;
}

}  // namespace

TBitmap DecodeAvi(std::span<const std::uint8_t> data, TIOParamsVals&, const TReadOptions& options) {
  if (!StartsWith(data, kRiff) || data.size() < 12 || std::memcmp(data.data() + 8, kAviForm, 4) != 0)
    Fail("not an AVI file");
  Libav();  // loads libav on the first AVI file, or refuses the file saying why
  TAviSource src{data, 0};
  auto* buffer = static_cast<std::uint8_t*>(Libav().av_malloc(kIoBufferSize));
  if (!buffer) throw std::bad_alloc();
  std::unique_ptr<AVIOContext, TIoDeleter> io(
      Libav().avio_alloc_context(buffer, kIoBufferSize, 0, &src, ReadPacket, nullptr, Seek));
  if (!io) {
    Libav().av_free(buffer);
    throw std::bad_alloc();
  }
  AVFormatContext* raw = Libav().avformat_alloc_context();
  if (!raw) throw std::bad_alloc();
  raw->pb = io.get();
  raw->flags |= AVFMT_FLAG_CUSTOM_IO;
  const int opened =
      Libav().avformat_open_input(&raw, nullptr, Libav().av_find_input_format("avi"), nullptr);
  if (opened < 0) Fail("corrupt AVI data: " + AvError(opened));  // raw is freed on failure
  std::unique_ptr<AVFormatContext, TFormatDeleter> format(raw);
  const int found = Libav().avformat_find_stream_info(format.get(), nullptr);
  if (found < 0) Fail("corrupt AVI data: " + AvError(found));

  const AVCodec* decoder = nullptr;
  const int stream =
      Libav().av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream == AVERROR_STREAM_NOT_FOUND) Fail("AVI file without a video stream");
  if (stream < 0 || !decoder) Fail("unsupported AVI video codec");
  const AVCodecParameters* par = format->streams[stream]->codecpar;
  CheckPictureSize(par->width, par->height);
  const std::uint64_t pixels = std::uint64_t(par->width) * std::uint64_t(par->height);
  if (pixels > kFreeAviPixels && pixels / kMaxAviPixelsPerByte > data.size())
    Fail("AVI header claims more pixel data than the file holds");

  std::unique_ptr<AVCodecContext, TCodecDeleter> codec(Libav().avcodec_alloc_context3(decoder));
  if (!codec) throw std::bad_alloc();
  if (Libav().avcodec_parameters_to_context(codec.get(), par) < 0) Fail("corrupt AVI stream header");
  codec->max_pixels = kMaxPixels;
  codec->thread_count = 1;
  const int codecOpened = Libav().avcodec_open2(codec.get(), decoder, nullptr);
  if (codecOpened < 0) Fail("cannot open the AVI video codec: " + AvError(codecOpened));

  const auto frame = FirstFrame(format.get(), codec.get(), stream);
  TBitmap bmp = ToBitmap(*frame);
  if (options.OnProgress) options.OnProgress(100);
  return bmp;
}

}  // namespace plumvex::readers
