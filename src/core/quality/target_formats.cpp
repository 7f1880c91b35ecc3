#include "core/quality/target_formats.h"

#include <array>

namespace plumvex {
namespace {

std::string QualityChoice(const TCompressionSettings& s) {
  return "quality " + std::to_string(s.JPG_quality);
}

std::string WebpChoice(const TCompressionSettings& s) {
  return s.WEBP_lossless ? std::string("lossless") : "quality " + std::to_string(s.WEBP_quality);
}

std::string AvifChoice(const TCompressionSettings& s) {
  return "quality " + std::to_string(s.AVIF_quality);
}

std::string GifChoice(const TCompressionSettings& s) {
  return std::to_string(ColorCountOfIndex(s.GIF_colors)) + " colors";
}

std::string PngChoice(const TCompressionSettings& s) {
  return s.Losless_PNG ? std::string("lossless")
                       : std::to_string(ColorCountOfIndex(s.PNG_colors)) + " colors";
}

std::string TifChoice(const TCompressionSettings& s) {
  return "compression " +
         std::string(kTifCompressionNames[std::size_t(s.TIF_compression - tcNone)]);
}

// Most tries: binary search over 1..100 (or 0..100) makes 7, over the eight
// colour counts 4; the TIF search encodes each of at most five schemes.
constexpr std::array<TTargetFormat, 6> kTargetFormats{{
    {TOutputFormat::JPG, &FitJpegToSize, 7, &QualityChoice},
    {TOutputFormat::GIF, &FitGifToSize, 4, &GifChoice},
    {TOutputFormat::PNG, &FitPngToSize, 4, &PngChoice},
    {TOutputFormat::TIF, &FitTifToSize, 5, &TifChoice},
    {TOutputFormat::WEBP, &FitWebpToSize, 7, &WebpChoice},
    {TOutputFormat::AVIF, &FitAvifToSize, 7, &AvifChoice},
}};

}  // namespace

const TTargetFormat* TargetFormatOf(TOutputFormat format) {
  for (const TTargetFormat& row : kTargetFormats)
    if (row.Format == format) return &row;
  return nullptr;
}

const TTargetSize* ActiveTargetSize(const TCompressionSettings& settings, TOutputFormat format) {
  const TTargetFormat* row = TargetFormatOf(format);
  if (!row) return nullptr;
  const TTargetSize& limit = settings.Targets.*FormatOf(format).Target;
  return limit.On ? &limit : nullptr;
}

}  // namespace plumvex
