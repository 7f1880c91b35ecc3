#pragma once
// Exceptions of the TIFF image buffer and its writer.
#include <stdexcept>
#include <string>

namespace plumvex {

// An image-buffer or validation error of the TIFF graphic (an unsupported
// compression for the image format, an invalid format, a buffer that cannot
// be made). The message is the one shown to whoever catches it.
class EEnvisionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A libtiff step that failed while writing. what() is "ETiffError " followed
// by the failing step (e.g. "ETiffError TIFFOpen"); Detail() keeps what libtiff
// itself reported, which libtiff would otherwise print to the console.
class ETiffError : public EEnvisionError {
 public:
  explicit ETiffError(const std::string& step, std::string detail = {})
      : EEnvisionError("ETiffError " + step), detail_(std::move(detail)) {}
  const std::string& Detail() const { return detail_; }

 private:
  std::string detail_;
};

}  // namespace plumvex
