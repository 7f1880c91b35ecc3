#pragma once
// Exceptions of the platform layer.
#include <stdexcept>
#include <string>

namespace plumvex {

// A picture that cannot be read or made: unreadable, corrupt, truncated or
// unsupported input, or dimensions beyond what the program accepts. The message
// names the file when one is involved.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be created, written or copied.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace plumvex
