/*
 * Runs one libjxl encoder on its own thread pool: the constructor builds the pool, makes the
 * encoder and attaches the pool's runner, ErrorText turns the encoder's last error code into
 * words, and TakeOutput drains the finished file into a byte vector.
 */
#include "core/writers/jxl_encoder.h"

#include <algorithm>

#include "core/platform/errors.h"
#include "core/platform/usable_cores.h"

namespace plumvex {
namespace {

// The first block of output; each later one doubles what is there.
constexpr std::size_t kOutputBlock = std::size_t(1) << 16;

}  // namespace

// Any `threads` of 0 or below takes UsableCores(); pool_ is declared before encoder_, so it is
// built first and destroyed last.
TJxlEncoderSession::TJxlEncoderSession(int threads)
    : pool_(threads > 0 ? threads : UsableCores()), encoder_(Jxl().JxlEncoderCreate(nullptr)) {
  if (!encoder_) throw EInvalidGraphic("JPEG XL encoder error: not enough memory");
  if (Jxl().JxlEncoderSetParallelRunner(encoder_.get(), pool_.Runner(), pool_.Opaque()) != JXL_ENC_SUCCESS)
    throw EInvalidGraphic("JPEG XL encoder error: cannot use the thread pool");
}

std::string TJxlEncoderSession::ErrorText() const {
  switch (Jxl().JxlEncoderGetError(encoder_.get())) {
    case JXL_ENC_ERR_OOM: return "not enough memory";
    case JXL_ENC_ERR_JBRD: return "the JPEG cannot be rebuilt from a JPEG XL file";
    case JXL_ENC_ERR_BAD_INPUT: return "invalid input (picture, JPEG or ICC profile)";
    case JXL_ENC_ERR_NOT_SUPPORTED: return "not supported by this libjxl";
    case JXL_ENC_ERR_API_USAGE: return "libjxl refused the settings";
    default: return "libjxl failed";
  }
}

std::optional<std::string> TJxlEncoderSession::TakeOutput(std::vector<std::uint8_t>& stream) const {
  const std::size_t start = stream.size();
  std::size_t used = 0;
  stream.resize(start + kOutputBlock);
  for (;;) {
    std::uint8_t* next = stream.data() + start + used;
    std::size_t available = stream.size() - start - used;
    const JxlEncoderStatus status = Jxl().JxlEncoderProcessOutput(encoder_.get(), &next, &available);
    // Recomputed from `next` because each resize may move the vector's storage.
    used = std::size_t(next - (stream.data() + start));
    if (status == JXL_ENC_SUCCESS) break;
    if (status != JXL_ENC_NEED_MORE_OUTPUT) {
      // A failure drops every byte this call appended.
      stream.resize(start);
      return ErrorText();
    }
    // The buffer at least doubles, e.g. 65536 bytes used grows it to 131072.
    stream.resize(start + std::max(used * 2, used + kOutputBlock));
  }
  stream.resize(start + used);
  return std::nullopt;
}

}  // namespace plumvex
