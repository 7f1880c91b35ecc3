/*
 * Builds AVI file bytes for tests: libavcodec encodes the TAviFixture's frames and libavformat
 * muxes them into a scratch file, whose bytes are returned. MakeAvi sets up a video encoder, or a
 * mono 8 kHz PCM encoder when there are no frames. It then writes the header and sends each frame
 * converted by MakeFrame, calling Drain after every send. Finally it flushes the encoder, writes
 * the trailer and frees the contexts. Any failed libav step throws std::runtime_error through
 * Check.
 */
#include "support/fixture_avi.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <stdexcept>

#include "support/test_files.h"

namespace plumvex::test {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("cannot make the AVI fixture: ") + what);
}

void Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream) {
  AVPacket* packet = av_packet_alloc();
  // avcodec_receive_packet returns 0 while a packet is ready; "needs more input" or "end of
  // stream" ends the loop.
  while (avcodec_receive_packet(codec, packet) == 0) {
    // Packets carry encoder time stamps, and the muxer needs them in the stream's time base, which
    // it may change while writing the header.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    Check(av_interleaved_write_frame(format, packet) >= 0, "write");
  }
  av_packet_free(&packet);
}

// Converts one BGR24 frame into the encoder's pixel format.
AVFrame* MakeFrame(const TAviFixture& f, const std::vector<std::uint8_t>& bgr, AVPixelFormat format) {
  AVFrame* frame = av_frame_alloc();
  frame->format = format;
  frame->width = f.Width;
  frame->height = f.Height;
  Check(av_frame_get_buffer(frame, 0) >= 0, "frame");
  // Source and target sizes are equal, so the context only converts the pixel format; SWS_POINT
  // does no filtering.
  SwsContext* sws = sws_getContext(f.Width, f.Height, AV_PIX_FMT_BGR24, f.Width, f.Height, format,
                                   SWS_POINT, nullptr, nullptr, nullptr);
  const std::uint8_t* src[1] = {bgr.data()};
  // Rows are taken as packed BGR with no padding: 3 bytes per pixel.
  const int srcStride[1] = {f.Width * 3};
  sws_scale(sws, src, srcStride, 0, f.Height, frame->data, frame->linesize);
  sws_freeContext(sws);
  return frame;
}

}  // namespace

std::vector<std::uint8_t> MakeAvi(const TAviFixture& f) {
  av_log_set_level(AV_LOG_QUIET);  // the muxer's notes are not test output
  TScratchDir dir;
  const std::string path = (dir / "fixture.avi").string();
  AVFormatContext* format = nullptr;
  Check(avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()) >= 0, "muxer");
  const bool audioOnly = f.Frames.empty();
  const AVCodec* encoder = avcodec_find_encoder_by_name(audioOnly ? "pcm_s16le" : f.Codec.c_str());
  Check(encoder, "encoder");
  AVStream* stream = avformat_new_stream(format, nullptr);
  AVCodecContext* codec = avcodec_alloc_context3(encoder);
  // BGR24 suits "rawvideo". The "png" and "ffv1" encoders are given RGB24 and BGR0 instead, which
  // they accept.
  AVPixelFormat pixelFormat = AV_PIX_FMT_BGR24;
  if (audioOnly) {
    codec->sample_fmt = AV_SAMPLE_FMT_S16;
    codec->sample_rate = 8000;
    av_channel_layout_default(&codec->ch_layout, 1);
    // A time base of one sample makes the audio time stamps count samples.
    codec->time_base = {1, 8000};
  } else {
    if (f.Codec == "png") pixelFormat = AV_PIX_FMT_RGB24;
    if (f.Codec == "ffv1") pixelFormat = AV_PIX_FMT_BGR0;
    codec->width = f.Width;
    codec->height = f.Height;
    codec->pix_fmt = pixelFormat;
    // 25 frames per second; frame i gets pts i below, so the third frame sits at 2/25 s.
    codec->time_base = {1, 25};
  }
  Check(avcodec_open2(codec, encoder, nullptr) >= 0, "open encoder");
  Check(avcodec_parameters_from_context(stream->codecpar, codec) >= 0, "parameters");
  stream->time_base = codec->time_base;
  Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0, "open file");
  Check(avformat_write_header(format, nullptr) >= 0, "header");
  if (audioOnly) {
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_SAMPLE_FMT_S16;
    // 800 samples at 8000 Hz is 0.1 s; mono S16 takes 2 bytes each, so the 1600 zero bytes filled
    // below are silence.
    frame->nb_samples = 800;
    av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
    frame->sample_rate = 8000;
    Check(av_frame_get_buffer(frame, 0) >= 0, "audio frame");
    std::fill(frame->data[0], frame->data[0] + 1600, 0);
    Check(avcodec_send_frame(codec, frame) >= 0, "encode");
    av_frame_free(&frame);
    Drain(codec, format, stream);
  } else {
    for (std::size_t i = 0; i < f.Frames.size(); ++i) {
      AVFrame* frame = MakeFrame(f, f.Frames[i], pixelFormat);
      frame->pts = std::int64_t(i);
      Check(avcodec_send_frame(codec, frame) >= 0, "encode");
      av_frame_free(&frame);
      Drain(codec, format, stream);
    }
  }
  // A null frame puts the encoder in flush mode, and the Drain after it collects the packets it
  // still held.
  avcodec_send_frame(codec, nullptr);
  Drain(codec, format, stream);
  Check(av_write_trailer(format) >= 0, "trailer");
  avio_closep(&format->pb);
  avcodec_free_context(&codec);
  avformat_free_context(format);
  // The file is read before `dir` goes out of scope and removes it.
  return ReadAll(path);
}

}  // namespace plumvex::test
