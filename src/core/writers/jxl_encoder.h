#pragma once
// What the JPEG XL writer and the JPEG recompression share: one libjxl
// encoder with its own thread pool, and running it to the end of the file.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/jxl_loader.h"

namespace plumvex {

// Destroys a libjxl encoder.
struct TJxlEncoderDestroy {
  void operator()(JxlEncoder* encoder) const { Jxl().JxlEncoderDestroy(encoder); }
};

// TJxlEncoderSession: a libjxl encoder that runs on a thread pool of its own.
class TJxlEncoderSession {
 public:
  // `threads` workers; 0 for every usable core (usable_cores.h). Throws
  // EInvalidGraphic ("JPEG XL encoder error: ...") when libjxl cannot be
  // loaded or the encoder cannot be made.
  explicit TJxlEncoderSession(int threads);

  JxlEncoder* Encoder() const { return encoder_.get(); }

  // libjxl's last error in words.
  std::string ErrorText() const;

  // Runs the encoder to its end (after JxlEncoderCloseInput), appending the
  // file to `stream`. Returns the failure's text, `stream` then as it was.
  std::optional<std::string> TakeOutput(std::vector<std::uint8_t>& stream) const;

 private:
  TJxlThreadPool pool_;
  std::unique_ptr<JxlEncoder, TJxlEncoderDestroy> encoder_;
};

}  // namespace plumvex
