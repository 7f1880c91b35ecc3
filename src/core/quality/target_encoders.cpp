/*
 * Builds one encoder per output format: a callable that, given one setting value, makes a whole
 * file in memory, with every other setting taken from the settings. The Fit functions wrap that
 * encoder with Reporting and pass it either to FitHighestSetting over a range or to FitSmallestOf
 * over a fixed list. Where a value was searched, they write it into a copy of the settings. Colour
 * searches share one source pixel graphic across tries through a shared pointer, and TIF draws the
 * picture once and varies only the compression.
 */
#include "core/quality/target_encoders.h"

#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/colour/pixel_graphic.h"
#include "core/pipelines/avif_pipeline.h"
#include "core/pipelines/gif_pipeline.h"
#include "core/pipelines/jpeg_pipeline.h"
#include "core/pipelines/jxl_pipeline.h"
#include "core/pipelines/png_pipeline.h"
#include "core/pipelines/reduce_colours.h"
#include "core/pipelines/tif_pipeline.h"
#include "core/pipelines/webp_pipeline.h"
#include "core/platform/errors.h"
#include "core/platform/picture_metadata.h"
#include "core/writers/avif_writer.h"
#include "core/writers/gif_writer.h"
#include "core/writers/jpeg_writer.h"
#include "core/writers/jxl_writer.h"
#include "core/writers/png_writer.h"
#include "core/writers/png_zopfli.h"
#include "core/writers/tiff_graphic.h"
#include "core/writers/webp_writer.h"

namespace plumvex {
namespace {

constexpr int kLowestColourIndex = 0;   // 2 colours
constexpr int kHighestColourIndex = 7;  // 256 colours
constexpr int kLowestWebQuality = 0;     // WebP and AVIF quality
constexpr int kHighestWebQuality = 100;
constexpr int kHighestLossyJxlQuality = 99;  // 100 is lossless

// A writer of a whole file from the picture and its record (the pipelines'
// stream writers).
using TStreamWriterFn = bool (*)(std::vector<std::uint8_t>&, const TBitmap&, const TIOParamsVals&,
                                 TIOProgressContext&);
// The record's fields from the settings (ApplyWebpSettings, ApplyAvifSettings).
using TApplySettingsFn = void (*)(const TCompressionSettings&, TIOParamsVals&);

// An encoder of `picture` at quality k through a web format's writer, with
// the record made as that format's pipeline makes it.
TEncodeAtSetting WebQualityEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                   const TTargetSearchContext& context, int TCompressionSettings::*quality,
                                   TApplySettingsFn apply, TStreamWriterFn write, const char* writerName) {
  // The record is copied here and again on each try, so every try starts from the same fields and
  // changes made by apply never carry into the next; the caller's record is not read after this
  // line.
  const TIOParamsVals start = context.WriterParams ? *context.WriterParams : TIOParamsVals{};
  // Only the picture is held by reference; quality points at the settings member being varied, so
  // one helper serves WebP, AVIF and JPEG XL.
  return [&picture, settings, start, quality, apply, write, writerName](int value) {
    TCompressionSettings s = settings;
    s.*quality = value;
    TIOParamsVals params = start;
    apply(s, params);
    TIOProgressContext progress;
    std::vector<std::uint8_t> bytes;
    // A false return becomes an exception naming the format, e.g. "The AVIF writer stopped before
    // the end"; no partial file is returned.
    if (!write(bytes, picture, params, progress))
      throw EInvalidGraphic(std::string("The ") + writerName + " writer stopped before the end");
    return bytes;
  };
}

// The picture as a source pixel graphic, made once and shared by every try of
// a colour search (std::function needs a copyable callable).
std::shared_ptr<const TPixelGraphic> SourceOf(const TBitmap& picture) {
  // Loaded once; every copy of an encoder shares this graphic through the pointer, and each try
  // only reads it.
  auto source = std::make_shared<TPixelGraphic>();
  source->LoadFromBitmap(picture);
  return source;
}

// The reduced picture for one colour index, handed over as a bitmap.
TBitmap Reduced(const TPixelGraphic& source, int colourIndex, bool dither) {
  // A fresh work graphic for every call, so one try's reduction cannot affect the next.
  TPixelGraphic work;
  ReduceColours(source, work, colourIndex, dither);
  TBitmap bitmap;
  work.SaveToBitmap(bitmap);
  return bitmap;
}

std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap, const TIOParamsVals& start,
                                    bool keepAlpha) {
  // Starts from the PNG defaults, not from `start`, so JpegMarkers is the only part of the
  // caller's record that reaches the writer.
  TIOParamsVals params;
  ApplyPngSettings(params);
  params.JpegMarkers = start.JpegMarkers;  // the writer takes only the ICC profile
  params.KeepAlpha = keepAlpha;
  TIOProgressContext context;
  std::vector<std::uint8_t> bytes;
  if (!WritePngStream(bytes, bitmap, params, context))
    throw EInvalidGraphic("The PNG writer stopped before the end");
  return bytes;
}

// `encode` telling `context` after each try.
TEncodeAtSetting Reporting(TEncodeAtSetting encode, const TTargetSearchContext& context) {
  // With no callback the encoder is returned as it is. Otherwise the callback runs only after an
  // encode that returns; one that throws skips it.
  if (!context.EncodeDone) return encode;
  // The callback is copied into the wrapper, so the wrapper does not refer back to `context`.
  return [encode = std::move(encode), done = context.EncodeDone](int setting) {
    std::vector<std::uint8_t> bytes = encode(setting);
    done();
    return bytes;
  };
}

}  // namespace

// Each call copies the settings, sets JPG_quality and rebuilds the record from that copy, so each
// try depends only on its own quality and not on earlier tries.
TEncodeAtSetting JpegQualityEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                    const TTargetSearchContext& context) {
  // Without a record to start from, a fresh component: densities 0 x 0, no markers.
  const TIOParamsVals start = context.WriterParams ? *context.WriterParams : TIOParamsVals{};
  return [&picture, settings, start](int quality) {
    TCompressionSettings s = settings;
    s.JPG_quality = quality;
    TIOParamsVals params = start;
    ApplyJpegSettings(s, params);
    TIOProgressContext context;
    std::vector<std::uint8_t> bytes;
    if (!WriteJpegStream(bytes, picture, params, context))
      throw EInvalidGraphic("The JPEG writer stopped before the end");
    return bytes;
  };
}

// Each try reduces the shared source to the given colour index, dithered when GIF_differing is
// set, and takes the transparent colour from the reduced bitmap rather than from the original.
TEncodeAtSetting GifColourEncoder(const TBitmap& picture, const TCompressionSettings& settings) {
  return [source = SourceOf(picture), settings](int colourIndex) {
    TBitmap bitmap = Reduced(*source, colourIndex, settings.GIF_differing);
    const TColor transparentColor = BottomLeftColor(bitmap);
    std::vector<std::uint8_t> bytes;
    if (!EncodeGif(bytes, bitmap, settings.Interlaced_GIF, settings.Transparent_GIF,
                   transparentColor))
      throw EInvalidGraphic("The reduced picture holds more than 256 colours");
    // Runs before the bytes are returned, so whatever it cuts never counts against the target.
    CutGifComment(bytes);
    return bytes;
  };
}

TEncodeAtSetting PngColourEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                  const TTargetSearchContext& context) {
  const TIOParamsVals start = context.WriterParams ? *context.WriterParams : TIOParamsVals{};
  // Lossless mode ignores the setting: every call makes the same file, recompressed with Zopfli
  // when PNG_smallest is set.
  if (settings.Losless_PNG)
    return [&picture, start, keepAlpha = settings.Keep_alpha, smallest = settings.PNG_smallest](int) {
      // The one lossless file, as the pipeline writes it.
      std::vector<std::uint8_t> png = EncodePng(picture, start, keepAlpha);
      return smallest ? RecompressPngWithZopfli(png) : png;
    };
  // Reduced mode dithers when PNG_differing is set and always writes without alpha.
  return [source = SourceOf(picture), settings, start](int colourIndex) {
    return EncodePng(Reduced(*source, colourIndex, settings.PNG_differing), start, false);
  };
}

// Draws the picture once into a graphic shared by every copy of the returned encoder; each try
// only sets the compression and writes the whole stream, so tries change shared state and must run
// one after another.
TEncodeAtSetting TifSchemeEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                  const TTargetSearchContext& context) {
  // The picture is drawn once; only the compression changes between tries.
  auto tiff = std::make_shared<TTiffGraphic>();
  tiff->SetClock(context.Clock);
  // Only the ICC profile is taken from the record; with no record, SetIccProfile is not called.
  if (context.WriterParams) tiff->SetIccProfile(IccProfileOf(*context.WriterParams));
  // Black-and-white mode reduces to colour index 0 (two colours) and draws into a black-and-white
  // image; colour mode draws the source unreduced into a true-colour image. Both take the
  // resolution from the settings.
  if (settings.TIF_bw) {
    const auto source = SourceOf(picture);
    TPixelGraphic work;
    ReduceColours(*source, work, 0, false);  // fax-style output is never dithered
    tiff->NewImage(work.Width(), work.Height(), ifBlackWhite, nullptr, settings.TIF_xdpi,
                   settings.TIF_ydpi);
    work.Draw(tiff->Canvas(), {0, 0, work.Width(), work.Height()});
  } else {
    const auto source = SourceOf(picture);
    tiff->NewImage(source->Width(), source->Height(), ifTrueColor, nullptr, settings.TIF_xdpi,
                   settings.TIF_ydpi);
    source->Draw(tiff->Canvas(), {0, 0, source->Width(), source->Height()});
  }
  return [tiff](int scheme) {
    tiff->SetCompression(TiffCompressionOf(scheme));
    return tiff->WriteTiffStream();
  };
}

// WebP, AVIF and JPEG XL differ only in the quality member, the settings function, the writer and
// the name in the error message.
TEncodeAtSetting WebpQualityEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                    const TTargetSearchContext& context) {
  return WebQualityEncoder(picture, settings, context, &TCompressionSettings::WEBP_quality,
                           &ApplyWebpSettings, &WriteWebpStream, "WebP");
}

TEncodeAtSetting AvifQualityEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                    const TTargetSearchContext& context) {
  return WebQualityEncoder(picture, settings, context, &TCompressionSettings::AVIF_quality,
                           &ApplyAvifSettings, &WriteAvifStream, "AVIF");
}

TEncodeAtSetting JxlQualityEncoder(const TBitmap& picture, const TCompressionSettings& settings,
                                   const TTargetSearchContext& context) {
  return WebQualityEncoder(picture, settings, context, &TCompressionSettings::JXL_quality,
                           &ApplyJxlSettings, &WriteJxlStream, "JPEG XL");
}

// Searches quality 1..100 for the highest value whose file fits `target`; the settings are copied
// into the result and the found value is written into that copy.
TTargetResult FitJpegToSize(const TBitmap& picture, const TCompressionSettings& settings,
                            std::uint64_t target, const TTargetSearchContext& context) {
  TTargetResult result{
      FitHighestSetting(1, 100, target,
                        Reporting(JpegQualityEncoder(picture, settings, context), context)),
      settings};
  result.Settings.JPG_quality = result.Fit.Setting;
  return result;
}

TTargetResult FitGifToSize(const TBitmap& picture, const TCompressionSettings& settings,
                           std::uint64_t target, const TTargetSearchContext& context) {
  // A higher colour index means more colours, so the highest fitting index keeps as many colours
  // as the target allows.
  TTargetResult result{FitHighestSetting(kLowestColourIndex, kHighestColourIndex, target,
                                         Reporting(GifColourEncoder(picture, settings), context)),
                       settings};
  result.Settings.GIF_colors = result.Fit.Setting;
  return result;
}

TTargetResult FitPngToSize(const TBitmap& picture, const TCompressionSettings& settings,
                           std::uint64_t target, const TTargetSearchContext& context) {
  const TEncodeAtSetting encode = Reporting(PngColourEncoder(picture, settings, context), context);
  // Lossless PNG has nothing to vary: a one-entry list holding PNG_colors, which that encoder
  // ignores, makes a single file, and the settings come back unchanged.
  if (settings.Losless_PNG) {
    const std::array<int, 1> only{settings.PNG_colors};
    return {FitSmallestOf(only, target, encode), settings};
  }
  TTargetResult result{
      FitHighestSetting(kLowestColourIndex, kHighestColourIndex, target, encode), settings};
  result.Settings.PNG_colors = result.Fit.Setting;
  return result;
}

TTargetResult FitTifToSize(const TBitmap& picture, const TCompressionSettings& settings,
                           std::uint64_t target, const TTargetSearchContext& context) {
  // Black-and-white pictures can also use the three CCITT fax schemes; colour pictures have only
  // none and PackBits. FitSmallestOf chooses among the listed schemes, and the chosen one replaces
  // TIF_compression.
  static constexpr std::array<int, 5> kBlackWhiteSchemes{tcNone, tcPackBits, tcCcittG3_1D,
                                                         tcCcittG3_2D, tcCcittG4};
  static constexpr std::array<int, 2> kColourSchemes{tcNone, tcPackBits};
  const std::span<const int> schemes =
      settings.TIF_bw ? std::span<const int>(kBlackWhiteSchemes) : std::span<const int>(kColourSchemes);
  TTargetResult result{
      FitSmallestOf(schemes, target, Reporting(TifSchemeEncoder(picture, settings, context), context)),
      settings};
  result.Settings.TIF_compression = result.Fit.Setting;
  return result;
}

TTargetResult FitWebpToSize(const TBitmap& picture, const TCompressionSettings& settings,
                            std::uint64_t target, const TTargetSearchContext& context) {
  const TEncodeAtSetting encode = Reporting(WebpQualityEncoder(picture, settings, context), context);
  if (settings.WEBP_lossless) {
    // Lossless WebP ignores the quality: one file, as the pipeline makes it.
    const std::array<int, 1> only{settings.WEBP_quality};
    return {FitSmallestOf(only, target, encode), settings};
  }
  // Lossy WebP searches the full 0..100 quality range with every other WebP setting left as set.
  TTargetResult result{FitHighestSetting(kLowestWebQuality, kHighestWebQuality, target, encode),
                       settings};
  result.Settings.WEBP_quality = result.Fit.Setting;
  return result;
}

// AVIF has no lossless branch here: the quality search over 0..100 always runs.
TTargetResult FitAvifToSize(const TBitmap& picture, const TCompressionSettings& settings,
                            std::uint64_t target, const TTargetSearchContext& context) {
  TTargetResult result{
      FitHighestSetting(kLowestWebQuality, kHighestWebQuality, target,
                        Reporting(AvifQualityEncoder(picture, settings, context), context)),
      settings};
  result.Settings.AVIF_quality = result.Fit.Setting;
  return result;
}

TTargetResult FitJxlToSize(const TBitmap& picture, const TCompressionSettings& settings,
                           std::uint64_t target, const TTargetSearchContext& context) {
  const TEncodeAtSetting encode = Reporting(JxlQualityEncoder(picture, settings, context), context);
  // Lossless JPEG XL, like lossless WebP, makes one file at the current JXL_quality and returns
  // the settings unchanged.
  if (settings.JXL_lossless) {
    const std::array<int, 1> only{settings.JXL_quality};
    return {FitSmallestOf(only, target, encode), settings};
  }
  // The search stops at 99, so the chosen quality never reaches 100, the lossless setting.
  TTargetResult result{FitHighestSetting(kLowestWebQuality, kHighestLossyJxlQuality, target, encode),
                       settings};
  result.Settings.JXL_quality = result.Fit.Setting;
  return result;
}

}  // namespace plumvex
