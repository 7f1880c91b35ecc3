/*
 * Recompresses a PNG's image data with Zopfli while leaving every other chunk byte for byte as it
 * was. SplitChunks checks the signature and each chunk's length and CRC, and stops at IEND.
 * InflateImageData joins the IDAT payloads into one zlib stream and inflates it. The result is
 * then deflated again by Zopfli in zlib form. RecompressPngWithZopfli rebuilds the file around a
 * single IDAT, or returns the input copied unchanged when the new data would not be smaller or
 * would not fit in one chunk. Every format fault is raised through Malformed as EInvalidGraphic.
 */
#include "core/writers/png_zopfli.h"

#include <zlib.h>
#include <zopfli/zopfli.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/platform/errors.h"

namespace plumvex {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFrame = 12;  // length, type and CRC around the data
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;  // the PNG format's limit

std::uint32_t ReadBigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

[[noreturn]] void Malformed(const std::string& what) {
  throw EInvalidGraphic("not a well-formed PNG file: " + what);
}

// One chunk's place in the file.
struct TChunk {
  std::size_t Offset;  // of the length field
  std::uint32_t Length;
  std::string Type;
};

// The chunks of `png` up to and including IEND, their CRCs checked.
std::vector<TChunk> SplitChunks(std::span<const std::uint8_t> png) {
  if (png.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()))
    Malformed("no PNG signature");
  std::vector<TChunk> chunks;
  std::size_t at = sizeof kSignature;
  for (;;) {
    // The check is written as a subtraction so that it cannot overflow; `at` never passes
    // png.size() because each step below advances only over bytes already checked.
    if (png.size() - at < kChunkFrame) Malformed("truncated chunk");
    const std::uint32_t length = ReadBigEndian(&png[at]);
    // Comparing against the bytes left avoids computing at + 12 + length, which could wrap; for
    // example, 20 bytes left and a length of 10 gives 20 - 12 = 8 < 10, which is reported as
    // truncated.
    if (length > kMaxChunkLength || png.size() - at - kChunkFrame < length) Malformed("truncated chunk");
    const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    // The CRC covers the type and the data but not the length field; length + 4 fits in uInt
    // because length is at most 0x7FFFFFFF.
    const uLong crc = crc32(0L, &png[at + 4], static_cast<uInt>(length + 4));
    if (crc != ReadBigEndian(&png[at + 8 + length])) Malformed("CRC error in chunk " + type);
    chunks.push_back({at, length, type});
    at += kChunkFrame + length;
    // Bytes after IEND never become chunks, so the rebuilt file ends at IEND.
    if (type == "IEND") return chunks;
  }
}

// The zlib stream of the IDAT chunks inflated: the filtered scanlines.
std::vector<std::uint8_t> InflateImageData(std::span<const std::uint8_t> png, const std::vector<TChunk>& chunks) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EInvalidGraphic("zlib could not start inflating");
  // Calls inflateEnd on every exit, including the throws from Malformed.
  const std::unique_ptr<z_stream, int (*)(z_streamp)> guard(&z, inflateEnd);
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[1 << 16];
  int status = Z_OK;
  for (const TChunk& c : chunks) {
    if (c.Type != "IDAT") continue;
    // zlib takes a non-const pointer but never writes through it.
    z.next_in = const_cast<Bytef*>(&png[c.Offset + 8]);
    z.avail_in = c.Length;
    // Once Z_STREAM_END is reached, any bytes left in this or later IDAT chunks are skipped.
    while (z.avail_in > 0 && status != Z_STREAM_END) {
      z.next_out = buffer;
      z.avail_out = sizeof buffer;
      status = inflate(&z, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
        Malformed(std::string("image data does not inflate (") + (z.msg ? z.msg : "zlib error") + ")");
      out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
      // With input still waiting and output room free, Z_BUF_ERROR means zlib cannot make
      // progress, so the data is corrupt.
      if (status == Z_BUF_ERROR && z.avail_in > 0 && z.avail_out > 0) Malformed("image data does not inflate");
    }
  }
  // Drain what zlib still holds once all the input is in.
  while (status == Z_OK || status == Z_BUF_ERROR) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    const std::size_t produced = sizeof buffer - z.avail_out;
    out.insert(out.end(), buffer, buffer + produced);
    if (status != Z_STREAM_END && produced == 0) break;
  }
  if (status != Z_STREAM_END) Malformed("image data ends early");
  return out;
}

}  // namespace

std::vector<std::uint8_t> RecompressPngWithZopfli(std::span<const std::uint8_t> png) {
  const std::vector<TChunk> chunks = SplitChunks(png);
  if (std::none_of(chunks.begin(), chunks.end(), [](const TChunk& c) { return c.Type == "IDAT"; }))
    Malformed("no image data (IDAT)");
  const std::vector<std::uint8_t> raw = InflateImageData(png, chunks);

  ZopfliOptions options;
  ZopfliInitOptions(&options);
  unsigned char* deflated = nullptr;
  std::size_t deflatedSize = 0;
  ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, raw.data(), raw.size(), &deflated, &deflatedSize);
  // Zopfli allocates its output with malloc, so std::free releases it on every path.
  const std::unique_ptr<unsigned char, void (*)(void*)> owner(deflated, std::free);
  // A chunk's length field cannot describe more than this, so the original is kept.
  if (deflatedSize > kMaxChunkLength) return {png.begin(), png.end()};

  std::size_t oldData = 0;
  for (const TChunk& c : chunks)
    if (c.Type == "IDAT") oldData += kChunkFrame + c.Length;
  // Both sides count the framed size. For example, IDATs of 1000 and 500 bytes give oldData 1524;
  // new data of 1511 bytes gives 1523, which is smaller, so the file is rebuilt; a tie keeps the
  // original.
  if (kChunkFrame + deflatedSize >= oldData) return {png.begin(), png.end()};

  std::vector<std::uint8_t> out(png.begin(), png.begin() + sizeof kSignature);
  out.reserve(png.size() - oldData + kChunkFrame + deflatedSize);
  bool written = false;
  for (const TChunk& c : chunks) {
    if (c.Type != "IDAT") {
      out.insert(out.end(), png.begin() + c.Offset, png.begin() + c.Offset + kChunkFrame + c.Length);
      continue;
    }
    // Later IDATs are dropped because their data is already inside the single new chunk.
    if (written) continue;
    written = true;
    AppendBigEndian(out, static_cast<std::uint32_t>(deflatedSize));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), deflated, deflated + deflatedSize);
    // The CRC starts at typeAt, so it covers "IDAT" and the deflated bytes but not the length
    // field.
    AppendBigEndian(out, static_cast<std::uint32_t>(
                             crc32(0L, &out[typeAt], static_cast<uInt>(4 + deflatedSize))));
  }
  return out;
}

}  // namespace plumvex
