#pragma once
// The exception family of the palette picture. Every message is a fixed English
// text; the factory functions below are the single place that spells them.
#include <stdexcept>
#include <string>

namespace plumvex {

// Base of every error raised by TPixelGraphic; raised itself when the pixel
// store cannot be allocated ("<step> failed").
class EPixelGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A negative width or height given to SetSizeAndFormat.
class EPGInvalidSize : public EPixelGraphic {
 public:
  using EPixelGraphic::EPixelGraphic;
};

// A colour lookup or palette write on a picture that has no palette.
class EPGNoPalette : public EPixelGraphic {
 public:
  EPGNoPalette() : EPixelGraphic("No palette") {}
};

// A palette index outside 0..ColorCount - 1.
class EPGInvalidPaletteIndex : public EPixelGraphic {
 public:
  EPGInvalidPaletteIndex() : EPixelGraphic("Invalid palette index") {}
};

// A pixel position outside the picture while raise-on-out-of-range is set.
class EPGXYIndexOutOfRange : public EPixelGraphic {
 public:
  EPGXYIndexOutOfRange() : EPixelGraphic("X, Y index out of range") {}
};

// A device bitmap whose memory image is not a picture we can take.
class EPGUnknownFileFormat : public EPixelGraphic {
 public:
  EPGUnknownFileFormat() : EPixelGraphic("Unknown file format") {}
};

// A device bitmap whose bit count is not 1, 4, 8 or 24.
class EPGInvalidBitCountNum : public EPixelGraphic {
 public:
  explicit EPGInvalidBitCountNum(int bitCountNum)
      : EPixelGraphic("Invalid value for " + std::to_string(bitCountNum)) {}
};

// "%S1 failed" with the placeholder filled by the name of the step that failed.
inline EPixelGraphic EPGStepFailed(const std::string& step) {
  return EPixelGraphic(step + " failed");
}

}  // namespace plumvex
