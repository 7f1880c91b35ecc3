#pragma once
// Shrinking a picture to fit inside a box: the scale is the smaller of the
// box's width and height over the picture's, never above 1, so the aspect
// ratio is kept (each side rounded, at least one pixel) and a picture that
// already fits is left untouched. The resampler is the change-size dialog's
// "High" quality, Lanczos-3.
#include <optional>
#include <string_view>
#include <utility>

#include "core/platform/bitmap.h"
#include "core/settings/batch_options.h"

namespace plumvex {

// The size a `width` x `height` picture gets inside `box` (its own size when
// it fits or the box is off).
std::pair<int, int> FitSize(int width, int height, const TFitBox& box);

// Shrinks `picture` in place to fit `box`; returns whether it changed.
bool FitPictureInside(TBitmap& picture, const TFitBox& box);

// "WxH" (a box) or "W" (a square box: the long edge at most W), each side
// 1..kFitSideMax; nothing for any other text.
std::optional<TFitBox> ParseFitBox(std::string_view text);

}  // namespace plumvex
