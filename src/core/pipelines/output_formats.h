#pragma once
// The output formats: one descriptor per format holding everything the
// window, the batch engine and the command line need to know about it — its
// names and texts, its settings and size-limit keys, the pipeline that makes
// its result, the writer that saves it by extension, the extensions its files
// take (each read by the reader table, platform/readers/reader_registry.h) and
// what its results can carry. Front ends loop over kOutputFormats; none of
// them switches over the formats.
//
// A new output format is one more row here, its pipeline, its writer and
// reader, and the rows its settings add to kSettingsFields and
// kTargetSizeFields (compression_settings.h, target_sizes.h).
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/pipelines/pipeline.h"
#include "core/settings/compression_settings.h"
#include "core/settings/target_sizes.h"
#include "core/writers/stream_writer.h"

namespace plumvex {

// The output formats, in the order every multi-format operation follows.
enum class TOutputFormat { JPG, GIF, PNG, TIF, WEBP, AVIF };
inline constexpr std::array<TOutputFormat, 6> kOutputFormats{
    TOutputFormat::JPG, TOutputFormat::GIF,  TOutputFormat::PNG,
    TOutputFormat::TIF, TOutputFormat::WEBP, TOutputFormat::AVIF};

// Position of `format` in kOutputFormats (and in every per-format array).
constexpr std::size_t FormatIndex(TOutputFormat format) { return std::size_t(format); }

// One row of the format table.
struct TFormatDescriptor {
  TOutputFormat Format;
  std::string_view Name;             // "jpg": the command line's type name and JSON "type"
  std::string_view Extension;        // ".jpg": results and temporary files, always lower case
  // Every extension this format's files take, Extension first, lower case:
  // save by extension writes them all, and the reader table reads them all.
  std::span<const std::string_view> Extensions;
  // "JPG": the group of its rows in kSettingsFields (the --help section), the
  // prefix of its settings keys and of its size-limit keys (kTargetSizeFields).
  std::string_view Key;
  // Its "Create_JPG" field: whether the window makes this result on its own.
  bool TCompressionSettings::*Create;
  // Its size limit (target_sizes.h).
  TTargetSize TTargetSizes::*Target;
  std::string_view TabCaption;       // " JPG": the result tab (with its leading space)
  std::string_view CreateText;       // "Create JPG:": status panel 3 while the pipeline runs
  std::string_view SizeLabel;        // "JPG size: ": status panel 2 before the size text
  std::string_view CreateCaption;    // "Create JPG image": popup item and palette button
  std::string_view SaveMenuCaption;  // "Save &JPG image as...": File menu
  std::string_view SaveHint;         // "Save JPG image as...": toolbar button
  std::string_view SavePopupCaption; // "Save JPG image...": popup item
  std::string_view ViewMenuCaption;  // "&JPG image": View menu
  std::string_view SaveTitle;        // "Save JPG image": save dialog title
  std::string_view SaveFilter;       // "JPEG Bitmap (JPG) (*.jpg)": its one filter entry
  int BatchStages;                   // gauge steps per batch file
  TPipeline Run;                     // the format's pipeline
  // The stream writer that saves a picture by extension (save_by_extension.h);
  // nullptr for a format whose pipeline writes its file through its own
  // writer (GIF's LZW coder, TTiffGraphic).
  TStreamWriter Writer;
  // One of the classic four (JPG, GIF, PNG, TIF): the types a command-line
  // run writes when it names none. The web formats are written when asked for.
  bool DefaultOn;
  // Whether a result made with `settings` carries the source's ICC profile
  // with its pixels as they are; otherwise they are converted to sRGB
  // (colour_plan.h). Only full-colour results that keep metadata can.
  bool (*KeepsProfile)(const TCompressionSettings& settings);
  // The longest side a result of this type can have, 0 for no limit below
  // the picture limit: the format's own (JPEG 65500, GIF 65535, WebP 16383) or
  // what readers take by default (libpng 1000000, libavif 32768), so that a
  // result is never made that cannot be read back.
  int MaxSide;
  // Its file carries a source's EXIF block (and JPEG's comments) when
  // Keep_metadata is on: the "Keep metadata" row belongs to its settings.
  bool CarriesExif;
  // Its results can keep a source's transparency when Keep_alpha is on (PNG
  // only lossless): the "Keep transparency" row belongs to its settings.
  bool HoldsAlpha;
};

// The descriptor of `format`.
const TFormatDescriptor& FormatOf(TOutputFormat format);

// The format whose Name is `name` (lower case), or nullptr.
const TFormatDescriptor* FindFormat(std::string_view name);

// The rows of kSettingsFields a settings editor of `format` shows, in the
// table's order: its own (Group == its Key), then Keep_metadata when it
// CarriesExif and Keep_alpha when it HoldsAlpha.
std::vector<const TSettingsField*> SettingsFieldsOf(TOutputFormat format);

// The row of kTargetSizeFields of `format`.
const TTargetSizeField& TargetSizeFieldOf(TOutputFormat format);

}  // namespace plumvex
