#pragma once
// Small AVI files written with libavformat/libavcodec for the reader tests.
#include <cstdint>
#include <string>
#include <vector>

namespace plumvex::test {

// What the generated AVI holds: frames of Width x Height pixels, each given
// as blue, green, red bytes, rows top to bottom, encoded with the named
// libavcodec encoder ("rawvideo" stores BGR24 as is; "png" and "ffv1" are
// lossless). With no frames the file holds only a short audio stream.
struct TAviFixture {
  int Width = 0;
  int Height = 0;
  std::string Codec = "rawvideo";
  std::vector<std::vector<std::uint8_t>> Frames;
};

std::vector<std::uint8_t> MakeAvi(const TAviFixture& fixture);

}  // namespace plumvex::test
