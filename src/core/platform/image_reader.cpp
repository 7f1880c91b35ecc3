#include "core/platform/image_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/platform/errors.h"
#include "core/platform/readers/reader_registry.h"

namespace plumvex {
namespace {

std::string Named(std::string_view fileName, const std::string& reason) {
  return std::string(fileName) + ": " + reason;
}

struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

TBitmap ReadImage(std::span<const std::uint8_t> data, std::string_view fileName,
                  TIOParamsVals& params, const TReadOptions& options) {
  const readers::TDecodeFunction decode = readers::FindDecoder(fileName);
  if (!decode) throw EInvalidGraphic(Named(fileName, "Unsupported file type"));
  if (data.empty()) throw EInvalidGraphic(Named(fileName, "empty file"));
  // The decoders write the record only once a picture is complete, so a
  // failed read leaves the caller's resolution and markers untouched.
  TIOParamsVals decoded = params;
  try {
    TBitmap bitmap = decode(data, decoded, options);
    params = std::move(decoded);
    return bitmap;
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(Named(fileName, e.what()));
  } catch (const std::bad_alloc&) {
    throw EInvalidGraphic(Named(fileName, "not enough memory to decode the picture"));
  } catch (const std::length_error&) {
    throw EInvalidGraphic(Named(fileName, "not enough memory to decode the picture"));
  }
}

TBitmap ReadImageFile(const std::filesystem::path& path, TIOParamsVals& params,
                      const TReadOptions& options) {
  const std::string name = path.string();
  if (!readers::FindDecoder(name)) throw EInvalidGraphic(Named(name, "Unsupported file type"));
  std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(name.c_str(), "rb"));
  if (!file) throw EInvalidGraphic(Named(name, std::strerror(errno)));
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (n < sizeof chunk) break;
  }
  if (std::ferror(file.get())) throw EInvalidGraphic(Named(name, std::strerror(errno)));
  return ReadImage(bytes, name, params, options);
}

bool HasImageReader(std::string_view fileName) {
  return readers::FindDecoder(fileName) != nullptr;
}

}  // namespace plumvex
