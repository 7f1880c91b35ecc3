#pragma once
// TCompressionSettings: the per-format settings that the palettes edit, the
// settings file stores, the batch job copies and the command line sets.
//
// kSettingsFields is the one place where a field is described: its
// settings-file section and key, range, default, command-line option and help
// line. The defaults of a fresh record, the settings file's compression keys
// (in the table's order), the command line's parser and --help, the palettes' ranges
// and ValidateSettings are all derived from it.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/settings/target_sizes.h"

namespace plumvex {

// TIF_compression values.
enum TTifCompressionChoice : int {
  tcNone = 1,
  tcPackBits = 2,
  tcCcittG3_1D = 3,
  tcCcittG3_2D = 4,
  tcCcittG4 = 5,
};

// The per-format compression settings. A fresh record holds the defaults of
// kSettingsFields.
struct TCompressionSettings {
  TCompressionSettings();

  int JPG_quality;
  int JPG_smooth;
  bool Progressive_JPG;
  bool Create_JPG;

  int GIF_colors;  // colour index 0..7: ColorCountOfIndex colours
  bool GIF_differing;  // dithering
  bool Transparent_GIF;
  bool Interlaced_GIF;
  bool Create_GIF;

  int PNG_colors;  // colour index 0..7 as for GIF
  bool PNG_differing;
  bool Losless_PNG;
  bool Create_PNG;
  // Lossless PNG only: the image data deflated again by Zopfli, the same
  // pixels in a smaller file at some hundred times the time.
  bool PNG_smallest;

  int TIF_compression;  // TTifCompressionChoice
  bool TIF_bw;
  int TIF_xdpi;
  int TIF_ydpi;
  bool Create_TIF;

  // [Web formats]
  int WEBP_quality;    // lossy quality 0..100
  bool WEBP_lossless;  // VP8L: the exact pixels
  int WEBP_effort;     // libwebp's method 0..6: slower gives smaller files
  bool Create_WEBP;

  int AVIF_quality;  // 0..100, mapped onto the AV1 quantizer
  int AVIF_speed;    // encoder speed 0 (slowest) .. 10 (fastest)
  int AVIF_chroma;   // TAvifChromaChoice
  bool Create_AVIF;

  int JXL_quality;         // 0..100, mapped to a distance; 100 is lossless
  int JXL_effort;          // 1 (fastest) .. 9 (slowest, smallest)
  bool JXL_lossless;       // the exact pixels
  bool JXL_lossless_JPEG;  // recompress an unedited JPEG source from its coefficients
  bool Create_JXL;

  // Carry a source's EXIF, ICC profile and (JPEG) COM/APPn segments into the
  // written file; off strips them from every output type.
  bool Keep_metadata;

  // Keep a source's transparency in the results that can hold it (lossless
  // PNG, WebP, AVIF, JPEG XL); off composites them over the background like the rest.
  bool Keep_alpha;

  // The per-format size limits. They are no settings field: the settings file
  // keeps them in a section of their own (target_sizes.h).
  TTargetSizes Targets;

  friend bool operator==(const TCompressionSettings&, const TCompressionSettings&) = default;
};

// AVIF_chroma values.
enum TAvifChromaChoice : int {
  acChroma420 = 0,  // chroma at half resolution both ways
  acChroma444 = 1,  // chroma at full resolution
};

// Colour count of a colour index 0..7 (2, 4, ..., 256).
constexpr int ColorCountOfIndex(int index) { return 2 << index; }

// How the command line writes a field's value.
enum class TCliValue {
  None,         // not on the command line (the auto-create flags)
  Number,       // --NAME N, checked against the range
  OnOff,        // --NAME and --no-NAME
  TurnsOn,      // --NAME only (sets the field)
  TurnsOff,     // --NAME only (clears the field)
  ColourCount,  // --NAME N with N one of 2, 4, ..., 256 (stored as its index)
  Choice,       // --NAME WORD, one of Choices (stored as Min + position)
  NumberPair,   // --NAME X[,Y]: this field and the next row's
};

// The --tif-compression words, in TIF_compression order (1..5).
inline constexpr std::array<std::string_view, 5> kTifCompressionNames{"none", "packbits", "g3-1d",
                                                                      "g3-2d", "g4"};

// The --avif-chroma words, in AVIF_chroma order.
inline constexpr std::array<std::string_view, 2> kAvifChromaNames{"420", "444"};

// The settings-file sections of the fields: the original per-format fields
// live in Parameters beside the window's other values; the fields of the web
// formats have a section of their own, so that older files read unchanged.
inline constexpr std::string_view kParametersSection = "Parameters";
inline constexpr std::string_view kWebFormatsSection = "Web formats";

// One settings field. Exactly one of Int and Bool is set; an on/off field has
// the range 0..1.
struct TSettingsField {
  std::string_view Key;                          // settings-file key, the member's name
  std::string_view Section = kParametersSection;  // settings-file section of the key
  int TCompressionSettings::*Int = nullptr;
  bool TCompressionSettings::*Bool = nullptr;
  int Min = 0, Max = 1, Default = 0;
  std::string_view Group;                        // "JPG": the --help section
  std::string_view Option;                       // "jpg-quality" (without "--")
  TCliValue Value = TCliValue::None;
  std::string_view Argument;                     // "N" in "--jpg-quality N"
  // The help line after the option; "{range}" stands for "Min..Max". The
  // default is appended as " (default ...)" unless the line says it itself
  // or the option only turns a field on.
  std::string_view Help;
  std::string_view Unsets;                       // key of an on/off field the option turns off
  std::span<const std::string_view> Choices;     // the words of a Choice option
};

// A row of an integer field.
constexpr TSettingsField IntRow(std::string_view key, int TCompressionSettings::*member, int min,
                                int max, int def, std::string_view group,
                                std::string_view option = {}, TCliValue value = TCliValue::None,
                                std::string_view argument = {}, std::string_view help = {},
                                std::string_view unsets = {},
                                std::span<const std::string_view> choices = {}) {
  TSettingsField f{};
  f.Key = key;
  f.Int = member;
  f.Min = min;
  f.Max = max;
  f.Default = def;
  f.Group = group;
  f.Option = option;
  f.Value = value;
  f.Argument = argument;
  f.Help = help;
  f.Unsets = unsets;
  f.Choices = choices;
  return f;
}

// A row of an on/off field.
constexpr TSettingsField BoolRow(std::string_view key, bool TCompressionSettings::*member,
                                 bool def, std::string_view group, std::string_view option = {},
                                 TCliValue value = TCliValue::None, std::string_view help = {}) {
  TSettingsField f{};
  f.Key = key;
  f.Bool = member;
  f.Default = def;
  f.Group = group;
  f.Option = option;
  f.Value = value;
  f.Help = help;
  return f;
}

// The same row, stored in the settings file's section `section`.
constexpr TSettingsField InSection(std::string_view section, TSettingsField f) {
  f.Section = section;
  return f;
}

// Every field, in the order of the settings file: the Parameters fields, then
// the Web formats section.
inline constexpr std::array<TSettingsField, 34> kSettingsFields{{
    BoolRow("Create_JPG", &TCompressionSettings::Create_JPG, true, "JPG"),
    BoolRow("Create_GIF", &TCompressionSettings::Create_GIF, true, "GIF"),
    BoolRow("Create_PNG", &TCompressionSettings::Create_PNG, true, "PNG"),
    BoolRow("Create_TIF", &TCompressionSettings::Create_TIF, true, "TIF"),
    IntRow("JPG_quality", &TCompressionSettings::JPG_quality, 1, 100, 75, "JPG", "jpg-quality", TCliValue::Number,
           "N", "quality, {range}"),
    IntRow("JPG_smooth", &TCompressionSettings::JPG_smooth, 0, 100, 10, "JPG", "jpg-smooth", TCliValue::Number, "N",
           "smoothing factor, {range}"),
    BoolRow("Progressive_JPG", &TCompressionSettings::Progressive_JPG, true, "JPG", "progressive", TCliValue::OnOff,
            "progressive or baseline files"),
    IntRow("GIF_colors", &TCompressionSettings::GIF_colors, 0, 7, 7, "GIF", "gif-colors", TCliValue::ColourCount, "N",
           "2, 4, 8, 16, 32, 64, 128 or 256"),
    BoolRow("GIF_differing", &TCompressionSettings::GIF_differing, false, "GIF", "gif-dither", TCliValue::OnOff,
            "error-diffusion dithering"),
    BoolRow("Transparent_GIF", &TCompressionSettings::Transparent_GIF, false, "GIF", "gif-transparent",
            TCliValue::OnOff, "bottom-left pixel's colour transparent"),
    BoolRow("Interlaced_GIF", &TCompressionSettings::Interlaced_GIF, false, "GIF", "gif-interlaced",
            TCliValue::OnOff, "interlaced files"),
    IntRow("PNG_colors", &TCompressionSettings::PNG_colors, 0, 7, 7, "PNG", "png-colors", TCliValue::ColourCount, "N",
           "reduce to 2, 4, ..., 256 colours (default: lossless)", "Losless_PNG"),
    BoolRow("PNG_differing", &TCompressionSettings::PNG_differing, false, "PNG", "png-dither", TCliValue::OnOff,
            "dithering of the reduction"),
    BoolRow("Losless_PNG", &TCompressionSettings::Losless_PNG, true, "PNG", "png-lossless", TCliValue::TurnsOn,
            "no colour reduction"),
    IntRow("TIF_compression", &TCompressionSettings::TIF_compression, tcNone, tcCcittG4, tcPackBits, "TIF",
           "tif-compression", TCliValue::Choice, "C", "none, packbits, g3-1d, g3-2d or g4", {},
           kTifCompressionNames),
    BoolRow("TIF_bw", &TCompressionSettings::TIF_bw, true, "TIF", "tif-bw", TCliValue::OnOff,
            "black-and-white conversion"),
    IntRow("TIF_xdpi", &TCompressionSettings::TIF_xdpi, 1, 10000, 300, "TIF", "tif-dpi", TCliValue::NumberPair,
           "X[,Y]", "resolution, {range} dots per inch"),
    IntRow("TIF_ydpi", &TCompressionSettings::TIF_ydpi, 1, 10000, 300, "TIF"),
    InSection(kWebFormatsSection, BoolRow("Create_WEBP", &TCompressionSettings::Create_WEBP, true, "WEBP")),
    InSection(kWebFormatsSection, BoolRow("Create_AVIF", &TCompressionSettings::Create_AVIF, true, "AVIF")),
    InSection(kWebFormatsSection, BoolRow("Create_JXL", &TCompressionSettings::Create_JXL, true, "JXL")),
    InSection(kWebFormatsSection,
              IntRow("WEBP_quality", &TCompressionSettings::WEBP_quality, 0, 100, 75, "WEBP", "webp-quality",
                     TCliValue::Number, "N", "lossy quality, {range}")),
    InSection(kWebFormatsSection, BoolRow("WEBP_lossless", &TCompressionSettings::WEBP_lossless, false, "WEBP",
                                          "webp-lossless", TCliValue::OnOff, "lossless files (exact pixels)")),
    InSection(kWebFormatsSection,
              IntRow("WEBP_effort", &TCompressionSettings::WEBP_effort, 0, 6, 4, "WEBP", "webp-effort",
                     TCliValue::Number, "N", "effort, {range}: slower gives smaller files")),
    InSection(kWebFormatsSection,
              IntRow("AVIF_quality", &TCompressionSettings::AVIF_quality, 0, 100, 60, "AVIF", "avif-quality",
                     TCliValue::Number, "N", "quality, {range}")),
    InSection(kWebFormatsSection,
              // 9: aom's speed 8 sometimes doubles a photo's file against 7 and
              // 9; 9 was the smallest of 8 and 9 and the fastest on the photos
              // of bench/avif_speed_table.sh. A settings file keeps its value.
              IntRow("AVIF_speed", &TCompressionSettings::AVIF_speed, 0, 10, 9, "AVIF", "avif-speed",
                     TCliValue::Number, "N",
                     "encoder speed, {range}: faster gives larger files; below 6 a photo takes "
                     "seconds to minutes")),
    InSection(kWebFormatsSection,
              IntRow("AVIF_chroma", &TCompressionSettings::AVIF_chroma, acChroma420, acChroma444, acChroma420,
                     "AVIF", "avif-chroma", TCliValue::Choice, "C", "chroma subsampling, 420 or 444", {},
                     kAvifChromaNames)),
    InSection(kWebFormatsSection,
              IntRow("JXL_quality", &TCompressionSettings::JXL_quality, 0, 100, 75, "JXL", "jxl-quality",
                     TCliValue::Number, "N", "quality, {range}: 100 is lossless")),
    InSection(kWebFormatsSection,
              IntRow("JXL_effort", &TCompressionSettings::JXL_effort, 1, 9, 7, "JXL", "jxl-effort",
                     TCliValue::Number, "N", "effort, {range}: slower gives smaller files")),
    InSection(kWebFormatsSection, BoolRow("JXL_lossless", &TCompressionSettings::JXL_lossless, false, "JXL",
                                          "jxl-lossless", TCliValue::OnOff, "lossless files (exact pixels)")),
    InSection(kWebFormatsSection,
              BoolRow("JXL_lossless_JPEG", &TCompressionSettings::JXL_lossless_JPEG, true, "JXL",
                      "jxl-lossless-jpeg", TCliValue::OnOff,
                      "recompress an unedited JPEG source without loss")),
    InSection(kWebFormatsSection, BoolRow("Keep_metadata", &TCompressionSettings::Keep_metadata, true,
                                          "All types", "strip", TCliValue::TurnsOff,
                                          "leave out a source's EXIF, ICC profile and comments")),
    InSection(kWebFormatsSection, BoolRow("Keep_alpha", &TCompressionSettings::Keep_alpha, true, "All types",
                                          "keep-alpha", TCliValue::OnOff,
                                          "a source's transparency in lossless PNG, WebP, AVIF and JPEG XL")),
    // In the web formats' section, after the older keys, so that a file
    // written before it keeps its lines.
    InSection(kWebFormatsSection, BoolRow("PNG_smallest", &TCompressionSettings::PNG_smallest, false, "PNG",
                                          "png-smallest", TCliValue::OnOff,
                                          "smallest lossless PNG with Zopfli (slow)")),
}};

inline TCompressionSettings::TCompressionSettings() {
  for (const TSettingsField& f : kSettingsFields) {
    if (f.Int) this->*f.Int = f.Default;
    if (f.Bool) this->*f.Bool = f.Default != 0;
  }
}

// The field whose key is `key`, or nullptr.
const TSettingsField* FindSettingsField(std::string_view key);

// The field's value in `settings` as an integer (on/off as 1/0).
int FieldValue(const TCompressionSettings& settings, const TSettingsField& field);
// Stores `value` into the field (on/off: non-zero is on).
void SetFieldValue(TCompressionSettings& settings, const TSettingsField& field, int value);

// The default as the command line spells it: "75", "on", "256", "packbits".
std::string CliDefaultText(const TSettingsField& field);

// Throws std::out_of_range naming the first integer field outside its range
// ("JPG_quality must be from 1 to 100 (got 0)").
void ValidateSettings(const TCompressionSettings& settings);

// ---- Views of the table by type, for editors bound to one kind of field ----

// An integer field with its range and default.
struct TIntField {
  std::string_view Key;
  int TCompressionSettings::*Member = nullptr;
  int Min = 0, Max = 0, Default = 0;
};
// An on/off field with its default.
struct TBoolField {
  std::string_view Key;
  bool TCompressionSettings::*Member = nullptr;
  bool Default = false;
};

namespace settings_detail {
constexpr std::size_t CountInts() {
  std::size_t n = 0;
  for (const TSettingsField& f : kSettingsFields) n += f.Int != nullptr;
  return n;
}
}  // namespace settings_detail

inline constexpr std::array<TIntField, settings_detail::CountInts()> kIntFields = [] {
  std::array<TIntField, settings_detail::CountInts()> fields{};
  std::size_t i = 0;
  for (const TSettingsField& f : kSettingsFields)
    if (f.Int) fields[i++] = TIntField{f.Key, f.Int, f.Min, f.Max, f.Default};
  return fields;
}();

inline constexpr std::array<TBoolField, kSettingsFields.size() - kIntFields.size()> kBoolFields =
    [] {
      std::array<TBoolField, kSettingsFields.size() - kIntFields.size()> fields{};
      std::size_t i = 0;
      for (const TSettingsField& f : kSettingsFields)
        if (f.Bool) fields[i++] = {f.Key, f.Bool, f.Default != 0};
      return fields;
    }();

}  // namespace plumvex
