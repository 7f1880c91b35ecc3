#include "core/pipelines/output_formats.h"

#include "core/pipelines/gif_pipeline.h"
#include "core/pipelines/jpeg_pipeline.h"
#include "core/pipelines/png_pipeline.h"
#include "core/pipelines/tif_pipeline.h"

namespace plumvex {
namespace {

// Each pipeline as a TPipeline: the declarations' default arguments do not count here.
constexpr TPipeline kJpeg = &RunJpegPipeline;
constexpr TPipeline kGif = &RunGifPipeline;
constexpr TPipeline kPng = &RunPngPipeline;
constexpr TPipeline kTif = &RunTifPipeline;

constexpr std::array<TFormatDescriptor, 4> kFormatTable{{
    {TOutputFormat::JPG, "jpg", ".jpg", " JPG", "Create JPG:", "JPG size: ", "Create JPG image",
     "Save &JPG image as...", "Save JPG image as...", "Save JPG image...", "&JPG image",
     "Save JPG image", "JPEG Bitmap (JPG) (*.jpg)", 2, kJpeg},
    {TOutputFormat::GIF, "gif", ".gif", " GIF", "Create GIF:", "GIF size: ", "Create GIF image",
     "Save &GIF image as...", "Save GIF image as...", "Save GIF image...", "&GIF image",
     "Save GIF image", "CompuServe Bitmap (GIF) (*.gif)", 3, kGif},
    {TOutputFormat::PNG, "png", ".png", " PNG", "Create PNG:", "PNG size: ", "Create PNG image",
     "Save &PNG image as...", "Save PNG image as...", "Save PNG image...", "&PNG image",
     "Save PNG image", "Portable Network Graphics (PNG) (*.png)", 3, kPng},
    {TOutputFormat::TIF, "tif", ".tif", " TIF", "Create TIF:", "TIF size: ", "Create TIF image",
     "Save &TIF image as...", "Save TIF image as...", "Save TIF image...", "&TIF image",
     "Save TIF image", "TIFF Bitmap (TIF) (*.tif)", 3, kTif},
}};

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
