#pragma once
// The colour reduction every palette result shares (GIF, reduced PNG, the
// black-and-white TIF and the batch engine's same steps): one table from the
// settings' colour index to the work image's format and palette.
#include <utility>

#include "core/colour/pixel_graphic.h"

namespace plumvex {

// Puts a progress handler on a pixel graphic for one scope and gives the
// previous one back (the holder's forwarding handler, usually) on every exit.
class TProgressAttachment {
 public:
  explicit TProgressAttachment(TPixelGraphic& graphic)
      : graphic_(graphic), saved_(graphic.OnProgress) {}
  ~TProgressAttachment() { graphic_.OnProgress = std::move(saved_); }
  TProgressAttachment(const TProgressAttachment&) = delete;
  TProgressAttachment& operator=(const TProgressAttachment&) = delete;
  void Attach(const TPGProgressEvent& handler) { graphic_.OnProgress = handler; }
  void Detach() { graphic_.OnProgress = nullptr; }

 private:
  TPixelGraphic& graphic_;
  TPGProgressEvent saved_;
};

// Reduces `source` into `work` for the colour index 0..7 (2..256 colours):
//   0     -> bc1Bit, black-and-white palette (nothing computed from the picture)
//   1..3  -> bc4Bit, optimised palette of 4, 8 or 16 colours
//   4..7  -> bc8Bit, optimised palette of 32 .. 256 colours
// then `work`.Dither := dither and ConvertFrom(source). `progress` (may be
// empty) gets the mapping's row events; palette generation runs without it.
// Throws std::out_of_range for an index outside 0..7, and whatever the colour
// reduction raises. Restores `work`'s previous progress handler on every exit.
void ReduceColours(const TPixelGraphic& source, TPixelGraphic& work, int colorIndex, bool dither,
                   const TPGProgressEvent& progress = {});

}  // namespace plumvex
