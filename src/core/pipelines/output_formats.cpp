#include "core/pipelines/output_formats.h"

#include "core/pipelines/gif_pipeline.h"
#include "core/pipelines/jpeg_pipeline.h"
#include "core/pipelines/png_pipeline.h"
#include "core/pipelines/tif_pipeline.h"
#include "core/pipelines/webp_pipeline.h"
#include "core/pipelines/avif_pipeline.h"
#include "core/writers/gif_writer.h"

namespace plumvex {
namespace {

// Each pipeline as a TPipeline: the declarations' default arguments do not count here.
constexpr TPipeline kJpeg = &RunJpegPipeline;
constexpr TPipeline kGif = &RunGifPipeline;
constexpr TPipeline kPng = &RunPngPipeline;
constexpr TPipeline kTif = &RunTifPipeline;
constexpr TPipeline kWebp = &RunWebpPipeline;
constexpr TPipeline kAvif = &RunAvifPipeline;

// Which results carry the source's profile. A GIF never can, and a palette
// result (reduced PNG, black-and-white TIF) is simplest kept true in sRGB.
bool WhenKeepingMetadata(const TCompressionSettings& s) { return s.Keep_metadata; }
bool NeverKeepsProfile(const TCompressionSettings&) { return false; }
bool LosslessPngKeepsProfile(const TCompressionSettings& s) {
  return s.Keep_metadata && s.Losless_PNG;
}
bool ColourTifKeepsProfile(const TCompressionSettings& s) { return s.Keep_metadata && !s.TIF_bw; }

constexpr std::array<TFormatDescriptor, kOutputFormats.size()> kFormatTable{{
    {TOutputFormat::JPG, "jpg", ".jpg", " JPG", "Create JPG:", "JPG size: ", "Create JPG image",
     "Save &JPG image as...", "Save JPG image as...", "Save JPG image...", "&JPG image",
     "Save JPG image", "JPEG Bitmap (JPG) (*.jpg)", 2, kJpeg, true,
     &WhenKeepingMetadata, 65500},
    {TOutputFormat::GIF, "gif", ".gif", " GIF", "Create GIF:", "GIF size: ", "Create GIF image",
     "Save &GIF image as...", "Save GIF image as...", "Save GIF image...", "&GIF image",
     "Save GIF image", "CompuServe Bitmap (GIF) (*.gif)", 3, kGif, true,
     &NeverKeepsProfile, kMaxGifSide},
    {TOutputFormat::PNG, "png", ".png", " PNG", "Create PNG:", "PNG size: ", "Create PNG image",
     "Save &PNG image as...", "Save PNG image as...", "Save PNG image...", "&PNG image",
     "Save PNG image", "Portable Network Graphics (PNG) (*.png)", 3, kPng, true,
     &LosslessPngKeepsProfile, 1000000},
    {TOutputFormat::TIF, "tif", ".tif", " TIF", "Create TIF:", "TIF size: ", "Create TIF image",
     "Save &TIF image as...", "Save TIF image as...", "Save TIF image...", "&TIF image",
     "Save TIF image", "TIFF Bitmap (TIF) (*.tif)", 3, kTif, true,
     &ColourTifKeepsProfile, 0},
    {TOutputFormat::WEBP, "webp", ".webp", " WEBP", "Create WEBP:", "WEBP size: ", "Create WEBP image",
     "Save &WEBP image as...", "Save WEBP image as...", "Save WEBP image...", "&WEBP image",
     "Save WEBP image", "WebP image (WEBP) (*.webp)", 2, kWebp, false,
     &WhenKeepingMetadata, 16383},
    {TOutputFormat::AVIF, "avif", ".avif", " AVIF", "Create AVIF:", "AVIF size: ", "Create AVIF image",
     "Save &AVIF image as...", "Save AVIF image as...", "Save AVIF image...", "&AVIF image",
     "Save AVIF image", "AVIF image (AVIF) (*.avif)", 2, kAvif, false,
     &WhenKeepingMetadata, 32768},
}};

// Each row sits at its format's index, so FormatOf can index the table.
constexpr bool RowsInFormatOrder() {
  for (std::size_t i = 0; i < kFormatTable.size(); ++i)
    if (kFormatTable[i].Format != kOutputFormats[i] || FormatIndex(kOutputFormats[i]) != i) return false;
  return true;
}
static_assert(RowsInFormatOrder());

}  // namespace

const TFormatDescriptor& FormatOf(TOutputFormat format) {
  return kFormatTable[FormatIndex(format)];
}

const TFormatDescriptor* FindFormat(std::string_view name) {
  for (const TFormatDescriptor& d : kFormatTable)
    if (d.Name == name) return &d;
  return nullptr;
}

}  // namespace plumvex
