#pragma once
// Command-line options of plumvex-cli, parsed into one record. Numeric options
// take their ranges and defaults from the compression field tables, so the
// command line, the palettes and the settings file agree.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/worker_options.h"
#include "core/batch/batch_job.h"
#include "core/edit/edit_steps.h"
#include "core/settings/batch_options.h"
#include "core/settings/compression_settings.h"

namespace plumvex::cli {

// A command line that cannot be run; the message says which option and why.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest --jobs value.
constexpr int kMaxJobs = 256;

// What the command line asks for.
struct TCliOptions {
  std::vector<std::filesystem::path> Files;  // pictures and folders of pictures to compress
  bool Recursive = false;                    // -r: folders with their subfolders
  std::filesystem::path OutputDir;           // -o DIR
  std::vector<TOutputFormat> Types;         // -t; the formats marked DefaultOn when not given
  std::filesystem::path SettingsFile;        // --settings FILE.ini
  // The settings the options set, and the keys (settings-file names) they set;
  // ResolveSettings lays them over the settings file or the defaults.
  TCompressionSettings LineSettings;
  std::set<std::string> LineKeys;
  // --target-size SIZE: every chosen type's result must fit SIZE bytes.
  std::optional<std::uint64_t> TargetSize;
  int Jobs = 0;                              // -j; 0: one per processor core
  bool Json = false;                         // --json
  bool NoQuality = false;                    // --no-quality: no read-back, no SSIM/PSNR
  TEditList Edits;                           // --mirror, --rotate-*, --resize, --resize-quality
  TWorkerOptions Worker;                     // --shard, --files-from, --manifest, --skip-existing
  // --[no-]skip-if-larger, --suffix TEXT, --[no-]keep-dates, --fit WxH|W,
  // --no-fit, and the names of those given (BatchOption*), which
  // ResolveBatchOptions lays over the settings file's Batch section.
  TBatchOptions Batch;
  std::set<std::string> BatchKeys;
  std::filesystem::path WatchDir;            // --watch DIR: convert what appears there
  std::filesystem::path MakeSample;          // --make-sample FILE
  int SampleWidth = 640;                     // --sample-size WxH
  int SampleHeight = 480;
  bool Help = false;
  bool Version = false;
};

// Parses argv[1..]; see UsageText for the options. "--opt=value" works as
// well as "--opt value", short options also as "-j2"; "--" ends the options.
// Throws EUsageError for an unknown option, a missing or malformed value, a
// value out of range (naming the option and its range), or files (or a
// --files-from list) without -o.
TCliOptions ParseCliOptions(const std::vector<std::string>& args);

// The settings of a run: the compression fields and the Target size section
// of the settings file (or the defaults without one), then every option given
// on the line; --target-size turns the limit on for each chosen type. Throws
// EUsageError when the file cannot be read, holds a value out of range (naming
// the key and its range), or when the TIF options ask for a CCITT scheme for
// colour output.
TCompressionSettings ResolveSettings(const TCliOptions& options);

// The batch options of a run: the Batch section of the settings file (all off
// without one), then every batch option given on the line.
TBatchOptions ResolveBatchOptions(const TCliOptions& options);

// The text --help prints.
std::string UsageText();

}  // namespace plumvex::cli
