#pragma once
// Changing the size of a picture: the Lanczos-3 resampler ("High" quality)
// and the plain stretch ("Normal" quality, and always for 1-bit pictures).
#include "core/platform/bitmap.h"

namespace plumvex {

// The resampling quality of the change-size command (settings key R_quality).
enum class TResampleQuality { rqNormal = 0, rqHigh = 1 };

// The Lanczos-3 weight sinc(x)·sinc(x/3) for |x| < 3, 0 beyond.
double Lanczos3(double x);

// Nearest-neighbour stretch without filtering: every target pixel copies the
// source pixel under its centre. Any depth; the colour table and the alpha
// plane are kept.
TBitmap StretchPlain(const TBitmap& source, int width, int height);

// Lanczos-3 resampling, separable: first along the rows, then along the
// columns. Each target pixel's weights are normalised to 1, pixels beyond the
// edge repeat the edge pixel, results are rounded and clamped to 0..255. When
// shrinking, the kernel widens by the shrink factor so that detail finer than
// the new pixel grid is averaged away instead of aliasing. The result has 24
// bits per pixel; a picture of another depth is expanded first. An alpha
// plane is resampled with its colour premultiplied, then divided again.
TBitmap ResampleLanczos3(const TBitmap& source, int width, int height);

// The change-size operation: Lanczos-3 for rqHigh, the plain stretch for
// rqNormal and always for a 1-bit picture. Throws EInvalidGraphic for a size
// below 1 pixel or above kMaxPixels pixels.
TBitmap ResamplePicture(const TBitmap& source, int width, int height, TResampleQuality quality);

}  // namespace plumvex
