#pragma once
// How close a compressed result is to the picture it was made from: SSIM on
// luma and PSNR on the colour samples, computed from the file as read back
// against the loaded picture.
//
//  - Luma is Y = 0.299 R + 0.587 G + 0.114 B, unrounded.
//  - SSIM uses the standard window and constants (ssim_window.h) and is the
//    mean over the windows that lie wholly inside the picture. A picture
//    narrower or lower than the window is mirrored at its edges (the sample
//    next to the edge repeated first, d c b a | a b c d) so that every pixel
//    still gets a window.
//  - PSNR is 10 log10(255^2 / MSE) with the MSE over all R, G and B samples, so
//    a colour shift that keeps the luma still counts.
//  - A result whose every pixel has the original's colour is lossless: SSIM
//    exactly 1, PSNR infinite.
//
// Both bitmaps may have any depth the readers deliver (1, 4, 8 or 24 bits);
// palette pictures are compared by their palette colours. Work is one pass over
// the rows with memory for a few rows, whatever the picture's height.
#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/pipelines/pipeline_result.h"
#include "core/platform/bitmap.h"

namespace plumvex {

// Compares `result` with `original`. Throws EInvalidGraphic when the two differ
// in size or either is empty.
TQualityFigures MeasureQuality(const TBitmap& original, const TBitmap& result);

// The same for a measurement running beside other work (the window's): gives
// up, returning nothing, within a few rows of `stop` being set.
std::optional<TQualityFigures> MeasureQualityUnlessStopped(const TBitmap& original,
                                                           const TBitmap& result,
                                                           const std::atomic<bool>& stop);

// The figure shown beside a result's size: "lossless" for an exact result,
// otherwise "SSIM " with three decimals, cut (not rounded) so that only an
// exact result can read as 1.000.
std::string QualityText(const TQualityFigures& figures);

}  // namespace plumvex
