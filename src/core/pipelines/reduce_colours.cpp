/*
 * Maps a source pixel graphic into the work graphic at the bit depth and palette picked by a
 * colour index, then converts the pixels, with the caller's handler attached only for that
 * conversion.
 */
#include "core/pipelines/reduce_colours.h"

#include <stdexcept>
#include <string>

#include "core/settings/compression_settings.h"

namespace plumvex {
void ReduceColours(const TPixelGraphic& source, TPixelGraphic& work, int colorIndex, bool dither,
                   const TPGProgressEvent& progress) {
  if (colorIndex < 0 || colorIndex > 7)
    throw std::out_of_range("Colour index " + std::to_string(colorIndex) + " is outside 0..7");
  TProgressAttachment attachment(work);
  if (colorIndex == 0) {
    work.SetSizeAndFormat(source.Width(), source.Height(), bc1Bit);
    work.SetPaletteIdent(pBlackWhite);
  } else {
    // For example, index 3 selects bc4Bit and index 4 selects bc8Bit; ColorCountOfIndex gives the
    // palette size.
    work.SetSizeAndFormat(source.Width(), source.Height(), colorIndex <= 3 ? bc4Bit : bc8Bit);
    // Palette generation reports nothing; only the mapping shows on the bar.
    attachment.Detach();
    work.CreateOptimizedPalette(source, ColorCountOfIndex(colorIndex), false);
  }
  work.SetDither(dither);
  attachment.Attach(progress);
  work.ConvertFrom(source);
}

}  // namespace plumvex
