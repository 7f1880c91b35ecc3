#include "core/platform/image_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "core/platform/errors.h"
#include "core/platform/exif_orientation.h"
#include "core/platform/flip_rotate.h"
#include "core/platform/readers/decoders.h"
#include "core/platform/readers/reader_registry.h"
#include "core/platform/ui_text.h"

namespace plumvex {
namespace {

std::string Named(std::string_view fileName, const std::string& reason) {
  return std::string(fileName) + ": " + reason;
}

// Owns an open file descriptor.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  explicit operator bool() const { return fd_ >= 0; }
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The bytes of one file while it is decoded. Mapped straight from the kernel
// and unmapped when the decode ends, so that the memory goes back at once: a
// block kept for reuse (pixel_memory.h) would stay resident beside every
// later stage of the picture, and nothing later asks for a block of a file's
// size.
class TFileBuffer {
 public:
  // Throws std::bad_alloc when memory is short.
  explicit TFileBuffer(std::size_t size) : size_(size) {
    if (size_ == 0) return;
    void* block =
        ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<std::uint8_t*>(block);
#if defined(MADV_HUGEPAGE)
    // Fewer page faults while the file is read in; only advice.
    ::madvise(block, size_, MADV_HUGEPAGE);
#endif
  }
  ~TFileBuffer() {
    if (data_) ::munmap(data_, size_);
  }
  TFileBuffer(const TFileBuffer&) = delete;
  TFileBuffer& operator=(const TFileBuffer&) = delete;
  std::uint8_t* Data() const { return data_; }

 private:
  std::size_t size_;
  std::uint8_t* data_ = nullptr;
};

}  // namespace

namespace {

// Runs `decode` (a decode or a read of the file), turning every failure into
// EInvalidGraphic naming the file.
template <class Decode>
auto NamingFailures(std::string_view fileName, Decode decode) -> decltype(decode()) {
  try {
    return decode();
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(Named(fileName, e.what()));
  } catch (const std::bad_alloc&) {
    throw EInvalidGraphic(Named(fileName, LocalText("Reader", "not enough memory to decode the picture")));
  } catch (const std::length_error&) {
    throw EInvalidGraphic(Named(fileName, LocalText("Reader", "not enough memory to decode the picture")));
  } catch (const std::exception& e) {
    // Library failures of any other kind still name the file.
    throw EInvalidGraphic(Named(fileName, e.what()));
  }
}

// Reads up to `size` bytes of `fd` into `out`, fewer only at the end of the
// file; throws EInvalidGraphic with the system's reason when reading fails.
std::size_t ReadUpTo(int fd, std::uint8_t* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EInvalidGraphic(std::strerror(errno));
    if (n == 0) break;
    done += std::size_t(n);
  }
  return done;
}

// The bytes of a file's start that a streamed reader looks at first.
constexpr std::size_t kStreamHeadBytes = 4096;

}  // namespace

TBitmap ReadImage(std::span<const std::uint8_t> data, std::string_view fileName,
                  TIOParamsVals& params, const TReadOptions& options) {
  const readers::TDecodeFunction decode = readers::FindDecoder(fileName);
  if (!decode) throw EInvalidGraphic(Named(fileName, LocalText("Reader", "Unsupported file type")));
  if (data.empty()) throw EInvalidGraphic(Named(fileName, LocalText("Reader", "empty file")));
  // The decoders write the record only once a picture is complete, so a
  // failed read leaves the caller's resolution and markers untouched.
  TIOParamsVals decoded = params;
  decoded.Orientation = 1;
  TBitmap bitmap = NamingFailures(fileName, [&] {
    TBitmap stored = decode(data, decoded, options);
    if (decoded.Orientation == 1) return stored;
    return Upright(stored, decoded.Orientation);
  });
  // From here on the picture is upright: the resolution follows its sides, and
  // an EXIF block carried into a result must not turn it a second time.
  if (OrientationSwapsSides(decoded.Orientation)) std::swap(decoded.DpiX, decoded.DpiY);
  MakeMarkersUpright(decoded.JpegMarkers);
  params = std::move(decoded);
  return bitmap;
}

TBitmap ReadImageFile(const std::filesystem::path& path, TIOParamsVals& params,
                      const TReadOptions& options) {
  const std::string name = path.string();
  if (!readers::FindDecoder(name)) throw EInvalidGraphic(Named(name, LocalText("Reader", "Unsupported file type")));
  // Non-blocking, so that a named pipe cannot hold the open; the descriptor
  // is then checked to be a regular file before a byte is read. Devices such
  // as /dev/zero never end, and a pipe or socket has no size to bound by.
  TFileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file) throw EInvalidGraphic(Named(name, std::strerror(errno)));
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) throw EInvalidGraphic(Named(name, std::strerror(errno)));
  if (!S_ISREG(info.st_mode)) throw EInvalidGraphic(Named(name, LocalText("Reader", "not a regular file")));
  const std::size_t fileSize = std::size_t(info.st_size);
  // A raw pixel map goes straight into the bitmap, a block of rows at a time
  // (it leaves the record as it is, as its decoder does).
  if (readers::FindDecoder(name) == &readers::DecodePnm) {
    std::optional<TBitmap> streamed = NamingFailures(name, [&]() -> std::optional<TBitmap> {
      std::uint8_t head[kStreamHeadBytes];
      const std::size_t headSize = ReadUpTo(file.Get(), head, std::min(fileSize, sizeof head));
      const readers::TByteSource rest = [&](std::uint8_t* out, std::size_t size) {
        return ReadUpTo(file.Get(), out, size);
      };
      return readers::StreamRawPpm({head, headSize}, fileSize, rest, options);
    });
    if (streamed) return std::move(*streamed);
    if (::lseek(file.Get(), 0, SEEK_SET) != 0) throw EInvalidGraphic(Named(name, std::strerror(errno)));
  }
  // One read into a buffer of the file's size, never more: a file that grows
  // meanwhile is read as it was when opened.
  std::unique_ptr<TFileBuffer> buffer;
  try {
    buffer = std::make_unique<TFileBuffer>(fileSize);
  } catch (const std::bad_alloc&) {
    throw EInvalidGraphic(Named(name, LocalText("Reader", "not enough memory to read the file")));
  }
  // Fewer bytes when the file shrank since fstat.
  const std::size_t size = NamingFailures(name, [&] {
    return ReadUpTo(file.Get(), buffer->Data(), fileSize);
  });
  const std::span<const std::uint8_t> bytes(buffer->Data(), size);
  return ReadImage(bytes, name, params, options);
}

bool FileDecodesTo(const std::filesystem::path& path, const TBitmap& picture,
                   const TReadOptions& options) {
  if (readers::FindDecoder(path.string()) != &readers::DecodePng) return false;
  return readers::PngFileDecodesTo(path, picture, options);
}

bool HasImageReader(std::string_view fileName) {
  return readers::FindDecoder(fileName) != nullptr;
}

}  // namespace plumvex
