#pragma once
// The settings file "plumvex.ini": sections Path, Window and Parameters with
// 35 keys, the section Web formats with the settings of the WebP, AVIF and
// JPEG XL results, and the section "Target size" with the per-format size limits
// (target_sizes.h), and the section "Batch" with the batch window's options
// (batch_options.h). A file written before the newer sections existed reads
// unchanged, the new fields taking their defaults. It is read once when the main window is created and written once when
// it closes; this module is the headless half of that (the window applies the
// values to itself and to the palettes).
#include <filesystem>
#include <string>

#include "core/settings/compression_settings.h"

namespace plumvex {

// Everything the settings file stores, with the defaults of a missing key.
struct TSettingsFileValues {
  // [Path]
  std::string FOpenPath;     // Open
  std::string FSaveJpgPath;  // Save_JPG
  std::string FSaveGifPath;  // Save_GIF
  std::string FSavePngPath;  // Save_PNG
  std::string FSaveTifPath;  // Save_TIF
  // [Window]
  int Left = 192;
  int Top = 109;
  int Width = 640;
  int Height = 480;
  int FSplitPos = 230;  // S_Position: size of the "Original" pane in pixels
  // [Parameters]
  TCompressionSettings FSettings;
  int U_width = 0;        // change-size dialog units: 0 pixels, 1 inches, 2 cm
  int U_height = 0;
  int U_resolution = 0;   // 0 pixels/inch, 1 pixels/cm
  int R_resolution = 72;
  int R_quality = 0;      // 0 "Normal", 1 "High"
  bool FHorizontalPanels = false;  // Horizontal_panels
  std::string FBatchPath;          // Batch_path
  // [Web formats]: the fields of FSettings whose section it is.
  // [Batch]: the batch window's options, all off by default.
  bool FBatchSkipLarger = false;  // Skip_larger
  std::string FBatchSuffix;       // Suffix
  bool FBatchKeepDates = false;   // Keep_dates
  bool FBatchFit = false;         // Fit
  int FBatchFitWidth = 1920;      // Fit_width, 1..kFitSideMax
  int FBatchFitHeight = 1080;     // Fit_height
  bool FBatchSubfolders = false;  // Subfolders: "Add folder..." takes subfolders too

  friend bool operator==(const TSettingsFileValues&, const TSettingsFileValues&) = default;
};

// Reads every key in table order. A missing file or key gives the key's
// default; a value that is not a number gives that key's default. If reading
// fails altogether, every value is the default except the window geometry
// (Left, Top, Width, Height) read before the failure. Never throws.
TSettingsFileValues ReadSettingsFile(const std::filesystem::path& iniName);

// Writes every key in table order, then the size limits, replacing the file once. Returns false
// when the file cannot be written (it is then left as it was); true when all
// were written. Never throws: the window drops the failure silently.
//
// With `readAtStart` (what this run read from the file), only the keys whose
// value this run changed, and the keys the file lacks, are written: another
// window that wrote the file meanwhile keeps the changes this one did not
// touch, whichever of the two closes last.
bool WriteSettingsFile(const std::filesystem::path& iniName, const TSettingsFileValues& values,
                       const TSettingsFileValues* readAtStart = nullptr);

// Only the per-format settings, of the Parameters and Web formats sections, and the size limits (for a command line
// that takes its settings from such a file). Values are returned as stored,
// without range checks. Throws EFileError when the file exists but cannot be
// read, or does not exist at all.
TCompressionSettings ReadCompressionSettings(const std::filesystem::path& iniName);

}  // namespace plumvex
