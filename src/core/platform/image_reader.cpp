#include "core/platform/image_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

#include "core/platform/errors.h"
#include "core/platform/pixel_memory.h"
#include "core/platform/readers/reader_registry.h"

namespace plumvex {
namespace {

std::string Named(std::string_view fileName, const std::string& reason) {
  return std::string(fileName) + ": " + reason;
}

struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

using TFileBuffer = std::unique_ptr<std::uint8_t[], TPixelMemoryDeleter>;

TFileBuffer AllocateFileBuffer(std::size_t size) {
  TFileBuffer buffer(static_cast<std::uint8_t*>(AllocatePixelMemory(size)));
  if (!buffer) throw std::bad_alloc();
  return buffer;
}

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
  // One read into a buffer of the file's size (plus a byte to notice a file
  // that grew meanwhile), not chunks appended to a growing vector: a 36 MB
  // picture is then neither cleared first nor copied on every growth.
  std::error_code sizeError;
  const std::uintmax_t fileSize = std::filesystem::file_size(path, sizeError);
  std::size_t capacity = sizeError ? std::size_t(65536) : std::size_t(fileSize) + 1;
  TFileBuffer buffer = AllocateFileBuffer(capacity);
  std::size_t size = 0;
  for (;;) {
    size += std::fread(buffer.get() + size, 1, capacity - size, file.get());
    if (size < capacity || std::ferror(file.get())) break;
    TFileBuffer bigger = AllocateFileBuffer(capacity * 2);
    std::memcpy(bigger.get(), buffer.get(), size);
    buffer = std::move(bigger);
    capacity *= 2;
  }
  if (std::ferror(file.get())) throw EInvalidGraphic(Named(name, std::strerror(errno)));
  const std::span<const std::uint8_t> bytes(buffer.get(), size);
  return ReadImage(bytes, name, params, options);
}

bool HasImageReader(std::string_view fileName) {
  return readers::FindDecoder(fileName) != nullptr;
}

}  // namespace plumvex
