#include "core/pipelines/output_formats.h"

#include "core/pipelines/gif_pipeline.h"
#include "core/pipelines/jpeg_pipeline.h"
#include "core/pipelines/png_pipeline.h"
#include "core/pipelines/tif_pipeline.h"
#include "core/pipelines/webp_pipeline.h"
#include "core/pipelines/avif_pipeline.h"
#include "core/pipelines/jxl_pipeline.h"
#include "core/platform/ui_text.h"
#include "core/writers/avif_writer.h"
#include "core/writers/gif_writer.h"
#include "core/writers/jpeg_writer.h"
#include "core/writers/jxl_writer.h"
#include "core/writers/png_writer.h"
#include "core/writers/webp_writer.h"

namespace plumvex {
namespace {

// Each pipeline as a TPipeline: the declarations' default arguments do not count here.
constexpr TPipeline kJpeg = &RunJpegPipeline;
constexpr TPipeline kGif = &RunGifPipeline;
constexpr TPipeline kPng = &RunPngPipeline;
constexpr TPipeline kTif = &RunTifPipeline;
constexpr TPipeline kWebp = &RunWebpPipeline;
constexpr TPipeline kAvif = &RunAvifPipeline;
constexpr TPipeline kJxl = &RunJxlPipeline;

// Which results carry the source's profile. A GIF never can, and a palette
// result (reduced PNG, black-and-white TIF) is simplest kept true in sRGB.
bool WhenKeepingMetadata(const TCompressionSettings& s) { return s.Keep_metadata; }
bool NeverKeepsProfile(const TCompressionSettings&) { return false; }
bool LosslessPngKeepsProfile(const TCompressionSettings& s) {
  return s.Keep_metadata && s.Losless_PNG;
}
bool ColourTifKeepsProfile(const TCompressionSettings& s) { return s.Keep_metadata && !s.TIF_bw; }

constexpr std::array<std::string_view, 3> kJpegExtensions{".jpg", ".jpeg", ".jpe"};
constexpr std::array<std::string_view, 1> kGifExtensions{".gif"};
constexpr std::array<std::string_view, 1> kPngExtensions{".png"};
constexpr std::array<std::string_view, 2> kTifExtensions{".tif", ".tiff"};
constexpr std::array<std::string_view, 1> kWebpExtensions{".webp"};
constexpr std::array<std::string_view, 1> kAvifExtensions{".avif"};
constexpr std::array<std::string_view, 1> kJxlExtensions{".jxl"};

constexpr std::array<TFormatDescriptor, kOutputFormats.size()> kFormatTable{{
    {.Format = TOutputFormat::JPG, .Name = "jpg", .Extension = ".jpg", .Extensions = kJpegExtensions,
     .Key = "JPG", .Create = &TCompressionSettings::Create_JPG, .Target = &TTargetSizes::JPG,
     .TabCaption = " JPG", .CreateText = PLUMVEX_UI_TEXT("Format", "Create JPG:"),
     .SizeLabel = PLUMVEX_UI_TEXT("Format", "JPG size: "),
     .CreateCaption = PLUMVEX_UI_TEXT("Format", "Create JPG image"),
     .SaveMenuCaption = PLUMVEX_UI_TEXT("Format", "Save &JPG image as..."),
     .SaveHint = PLUMVEX_UI_TEXT("Format", "Save JPG image as..."),
     .SavePopupCaption = PLUMVEX_UI_TEXT("Format", "Save JPG image..."),
     .ViewMenuCaption = PLUMVEX_UI_TEXT("Format", "&JPG image"),
     .SaveTitle = PLUMVEX_UI_TEXT("Format", "Save JPG image"),
     .SaveFilter = "JPEG Bitmap (JPG) (*.jpg)", .BatchStages = 2, .Run = kJpeg,
     .Writer = &WriteJpegStream, .DefaultOn = true, .KeepsProfile = &WhenKeepingMetadata,
     .MaxSide = 65500, .CarriesExif = true, .HoldsAlpha = false},
    {.Format = TOutputFormat::GIF, .Name = "gif", .Extension = ".gif", .Extensions = kGifExtensions,
     .Key = "GIF", .Create = &TCompressionSettings::Create_GIF, .Target = &TTargetSizes::GIF,
     .TabCaption = " GIF", .CreateText = PLUMVEX_UI_TEXT("Format", "Create GIF:"),
     .SizeLabel = PLUMVEX_UI_TEXT("Format", "GIF size: "),
     .CreateCaption = PLUMVEX_UI_TEXT("Format", "Create GIF image"),
     .SaveMenuCaption = PLUMVEX_UI_TEXT("Format", "Save &GIF image as..."),
     .SaveHint = PLUMVEX_UI_TEXT("Format", "Save GIF image as..."),
     .SavePopupCaption = PLUMVEX_UI_TEXT("Format", "Save GIF image..."),
     .ViewMenuCaption = PLUMVEX_UI_TEXT("Format", "&GIF image"),
     .SaveTitle = PLUMVEX_UI_TEXT("Format", "Save GIF image"),
     .SaveFilter = "CompuServe Bitmap (GIF) (*.gif)", .BatchStages = 3, .Run = kGif,
     .Writer = nullptr, .DefaultOn = true, .KeepsProfile = &NeverKeepsProfile,
     .MaxSide = kMaxGifSide, .CarriesExif = false, .HoldsAlpha = false},
    {.Format = TOutputFormat::PNG, .Name = "png", .Extension = ".png", .Extensions = kPngExtensions,
     .Key = "PNG", .Create = &TCompressionSettings::Create_PNG, .Target = &TTargetSizes::PNG,
     .TabCaption = " PNG", .CreateText = PLUMVEX_UI_TEXT("Format", "Create PNG:"),
     .SizeLabel = PLUMVEX_UI_TEXT("Format", "PNG size: "),
     .CreateCaption = PLUMVEX_UI_TEXT("Format", "Create PNG image"),
     .SaveMenuCaption = PLUMVEX_UI_TEXT("Format", "Save &PNG image as..."),
     .SaveHint = PLUMVEX_UI_TEXT("Format", "Save PNG image as..."),
     .SavePopupCaption = PLUMVEX_UI_TEXT("Format", "Save PNG image..."),
     .ViewMenuCaption = PLUMVEX_UI_TEXT("Format", "&PNG image"),
     .SaveTitle = PLUMVEX_UI_TEXT("Format", "Save PNG image"),
     .SaveFilter = "Portable Network Graphics (PNG) (*.png)", .BatchStages = 3, .Run = kPng,
     .Writer = &WritePngStream, .DefaultOn = true, .KeepsProfile = &LosslessPngKeepsProfile,
     .MaxSide = 1000000, .CarriesExif = false, .HoldsAlpha = true},
    {.Format = TOutputFormat::TIF, .Name = "tif", .Extension = ".tif", .Extensions = kTifExtensions,
     .Key = "TIF", .Create = &TCompressionSettings::Create_TIF, .Target = &TTargetSizes::TIF,
     .TabCaption = " TIF", .CreateText = PLUMVEX_UI_TEXT("Format", "Create TIF:"),
     .SizeLabel = PLUMVEX_UI_TEXT("Format", "TIF size: "),
     .CreateCaption = PLUMVEX_UI_TEXT("Format", "Create TIF image"),
     .SaveMenuCaption = PLUMVEX_UI_TEXT("Format", "Save &TIF image as..."),
     .SaveHint = PLUMVEX_UI_TEXT("Format", "Save TIF image as..."),
     .SavePopupCaption = PLUMVEX_UI_TEXT("Format", "Save TIF image..."),
     .ViewMenuCaption = PLUMVEX_UI_TEXT("Format", "&TIF image"),
     .SaveTitle = PLUMVEX_UI_TEXT("Format", "Save TIF image"),
     .SaveFilter = "TIFF Bitmap (TIF) (*.tif)", .BatchStages = 3, .Run = kTif,
     .Writer = nullptr, .DefaultOn = true, .KeepsProfile = &ColourTifKeepsProfile,
     .MaxSide = 0, .CarriesExif = false, .HoldsAlpha = false},
    {.Format = TOutputFormat::WEBP, .Name = "webp", .Extension = ".webp", .Extensions = kWebpExtensions,
     .Key = "WEBP", .Create = &TCompressionSettings::Create_WEBP, .Target = &TTargetSizes::WEBP,
     .TabCaption = " WEBP", .CreateText = PLUMVEX_UI_TEXT("Format", "Create WEBP:"),
     .SizeLabel = PLUMVEX_UI_TEXT("Format", "WEBP size: "),
     .CreateCaption = PLUMVEX_UI_TEXT("Format", "Create WEBP image"),
     .SaveMenuCaption = PLUMVEX_UI_TEXT("Format", "Save &WEBP image as..."),
     .SaveHint = PLUMVEX_UI_TEXT("Format", "Save WEBP image as..."),
     .SavePopupCaption = PLUMVEX_UI_TEXT("Format", "Save WEBP image..."),
     .ViewMenuCaption = PLUMVEX_UI_TEXT("Format", "&WEBP image"),
     .SaveTitle = PLUMVEX_UI_TEXT("Format", "Save WEBP image"),
     .SaveFilter = "WebP image (WEBP) (*.webp)", .BatchStages = 2, .Run = kWebp,
     .Writer = &WriteWebpStream, .DefaultOn = false, .KeepsProfile = &WhenKeepingMetadata,
     .MaxSide = 16383, .CarriesExif = true, .HoldsAlpha = true},
    {.Format = TOutputFormat::AVIF, .Name = "avif", .Extension = ".avif", .Extensions = kAvifExtensions,
     .Key = "AVIF", .Create = &TCompressionSettings::Create_AVIF, .Target = &TTargetSizes::AVIF,
     .TabCaption = " AVIF", .CreateText = PLUMVEX_UI_TEXT("Format", "Create AVIF:"),
     .SizeLabel = PLUMVEX_UI_TEXT("Format", "AVIF size: "),
     .CreateCaption = PLUMVEX_UI_TEXT("Format", "Create AVIF image"),
     .SaveMenuCaption = PLUMVEX_UI_TEXT("Format", "Save &AVIF image as..."),
     .SaveHint = PLUMVEX_UI_TEXT("Format", "Save AVIF image as..."),
     .SavePopupCaption = PLUMVEX_UI_TEXT("Format", "Save AVIF image..."),
     .ViewMenuCaption = PLUMVEX_UI_TEXT("Format", "&AVIF image"),
     .SaveTitle = PLUMVEX_UI_TEXT("Format", "Save AVIF image"),
     .SaveFilter = "AVIF image (AVIF) (*.avif)", .BatchStages = 2, .Run = kAvif,
     .Writer = &WriteAvifStream, .DefaultOn = false, .KeepsProfile = &WhenKeepingMetadata,
     .MaxSide = 32768, .CarriesExif = true, .HoldsAlpha = true},
    // MaxSide 0: libjxl writes and reads sides far beyond the picture limit.
    {.Format = TOutputFormat::JXL, .Name = "jxl", .Extension = ".jxl", .Extensions = kJxlExtensions,
     .Key = "JXL", .Create = &TCompressionSettings::Create_JXL, .Target = &TTargetSizes::JXL,
     .TabCaption = " JXL", .CreateText = PLUMVEX_UI_TEXT("Format", "Create JXL:"),
     .SizeLabel = PLUMVEX_UI_TEXT("Format", "JXL size: "),
     .CreateCaption = PLUMVEX_UI_TEXT("Format", "Create JXL image"),
     .SaveMenuCaption = PLUMVEX_UI_TEXT("Format", "Save JX&L image as..."),
     .SaveHint = PLUMVEX_UI_TEXT("Format", "Save JXL image as..."),
     .SavePopupCaption = PLUMVEX_UI_TEXT("Format", "Save JXL image..."),
     .ViewMenuCaption = PLUMVEX_UI_TEXT("Format", "JX&L image"),
     .SaveTitle = PLUMVEX_UI_TEXT("Format", "Save JXL image"),
     .SaveFilter = "JPEG XL image (JXL) (*.jxl)", .BatchStages = 2, .Run = kJxl,
     .Writer = &WriteJxlStream, .DefaultOn = false, .KeepsProfile = &WhenKeepingMetadata,
     .MaxSide = 0, .CarriesExif = true, .HoldsAlpha = true},
}};

// Each row sits at its format's index, so FormatOf can index the table.
constexpr bool RowsInFormatOrder() {
  for (std::size_t i = 0; i < kFormatTable.size(); ++i)
    if (kFormatTable[i].Format != kOutputFormats[i] || FormatIndex(kOutputFormats[i]) != i) return false;
  return true;
}
static_assert(RowsInFormatOrder());

// Each row's keys are those its settings rows and size-limit row use: the
// Create field is its group's first row, and kTargetSizeFields lists the
// limits in the formats' order.
constexpr bool KeysMatchSettingsRows() {
  for (std::size_t i = 0; i < kFormatTable.size(); ++i) {
    const TFormatDescriptor& d = kFormatTable[i];
    if (d.Extensions.empty() || d.Extensions.front() != d.Extension) return false;
    if (kTargetSizeFields[i].Format != d.Key || kTargetSizeFields[i].Member != d.Target) return false;
    bool create = false;
    for (const TSettingsField& f : kSettingsFields)
      if (f.Group == d.Key && f.Bool == d.Create) create = true;
    if (!create) return false;
  }
  return kTargetSizeFields.size() == kFormatTable.size();
}
static_assert(KeysMatchSettingsRows());

}  // namespace

const TFormatDescriptor& FormatOf(TOutputFormat format) {
  return kFormatTable[FormatIndex(format)];
}

const TFormatDescriptor* FindFormat(std::string_view name) {
  for (const TFormatDescriptor& d : kFormatTable)
    if (d.Name == name) return &d;
  return nullptr;
}

std::vector<const TSettingsField*> SettingsFieldsOf(TOutputFormat format) {
  const TFormatDescriptor& d = FormatOf(format);
  std::vector<const TSettingsField*> fields;
  for (const TSettingsField& f : kSettingsFields) {
    const bool shared = (d.CarriesExif && f.Bool == &TCompressionSettings::Keep_metadata) ||
                        (d.HoldsAlpha && f.Bool == &TCompressionSettings::Keep_alpha);
    if (f.Group == d.Key || shared) fields.push_back(&f);
  }
  return fields;
}

const TTargetSizeField& TargetSizeFieldOf(TOutputFormat format) {
  return kTargetSizeFields[FormatIndex(format)];
}

}  // namespace plumvex
