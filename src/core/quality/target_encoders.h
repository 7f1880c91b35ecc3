#pragma once
// Target-size search over the program's own encoders, one function per output
// format. Each encoder makes, in memory, exactly the file that format's
// result would hold with the one setting varied, so the kept bytes can be
// written out as the result.
//
// This is the only file of the quality module that calls the pipelines' and
// writers' functions; when they move, re-point it and nothing else.
//
//  - JPG: the highest quality 1..100 that fits (binary search, <= 7 encodes).
//  - GIF, PNG in reduced mode: the most colours of 2..256 (colour index 0..7)
//    that fit. Each try reduces the colours afresh, dithered as set.
//  - PNG in lossless mode: nothing to vary; the one file is made and reported.
//  - TIF: the smallest file among the schemes the picture allows (all five in
//    black-and-white mode, none and PackBits in colour mode).
//  - WebP (lossy), AVIF: the highest quality 0..100 that fits (binary search,
//    <= 7 encodes), every other setting (effort, speed, chroma) as set.
//  - WebP in lossless mode: quality is not used; the one file is made and
//    reported, as for lossless PNG.
#include <cstdint>
#include <functional>

#include "core/platform/bitmap.h"
#include "core/platform/io_params.h"
#include "core/platform/local_clock.h"
#include "core/quality/target_size.h"
#include "core/settings/compression_settings.h"

namespace plumvex {

// What a search is told besides the picture and the settings, so that the
// file it keeps is the one the format's pipeline would write for that target.
struct TTargetSearchContext {
  // JPG, WebP, AVIF: the writer record to start from (the batch passes the one that read
  // the source, so its resolution and markers carry over); none: a fresh one.
  // PNG and TIF take only its ICC profile. Must outlive the search.
  const TIOParamsVals* WriterParams = nullptr;
  TLocalClock Clock = LocalTimeNow;  // TIF: stamps the DateTime tag
  std::function<void()> EncodeDone;  // after each try (may be empty): progress
};

// A target-size run: the search outcome and the settings with the chosen
// value in place (JPG_quality, GIF_colors, PNG_colors, TIF_compression,
// WEBP_quality or AVIF_quality), so
// that the caller can show what was picked.
struct TTargetResult {
  TTargetFit Fit;
  TCompressionSettings Settings;
};

// The encoders the searches use, with every other setting taken from
// `settings`. Each returns a whole file; errors are the writers' exceptions.
// The encoders keep a reference to `picture`, which must outlive them.
TEncodeAtSetting JpegQualityEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                    const TTargetSearchContext& context = {});
TEncodeAtSetting GifColourEncoder(const TBitmap& picture, const TCompressionSettings& settings);
TEncodeAtSetting PngColourEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                  const TTargetSearchContext& context = {});
TEncodeAtSetting TifSchemeEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                  const TTargetSearchContext& context = {});
TEncodeAtSetting WebpQualityEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                    const TTargetSearchContext& context = {});
TEncodeAtSetting AvifQualityEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                    const TTargetSearchContext& context = {});

TTargetResult FitJpegToSize(const TBitmap& picture, const TCompressionSettings& settings,
                            std::uint64_t target, const TTargetSearchContext& context = {});
TTargetResult FitGifToSize(const TBitmap& picture, const TCompressionSettings& settings,
                           std::uint64_t target, const TTargetSearchContext& context = {});
TTargetResult FitPngToSize(const TBitmap& picture, const TCompressionSettings& settings,
                           std::uint64_t target, const TTargetSearchContext& context = {});
TTargetResult FitTifToSize(const TBitmap& picture, const TCompressionSettings& settings,
                           std::uint64_t target, const TTargetSearchContext& context = {});
TTargetResult FitWebpToSize(const TBitmap& picture, const TCompressionSettings& settings,
                            std::uint64_t target, const TTargetSearchContext& context = {});
TTargetResult FitAvifToSize(const TBitmap& picture, const TCompressionSettings& settings,
                            std::uint64_t target, const TTargetSearchContext& context = {});

}  // namespace plumvex
