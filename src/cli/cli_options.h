#pragma once
// Command-line options of plumvex-cli, parsed into one record. Numeric options
// take their ranges and defaults from the compression field tables, so the
// command line, the palettes and the settings file agree.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/settings/compression_settings.h"

namespace plumvex::cli {

// A command line that cannot be run; the message says which option and why.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the command line asks for.
struct TCliOptions {
  std::vector<std::filesystem::path> Files;  // pictures to compress
  std::filesystem::path OutputDir;           // -o DIR
  TCompressionSettings Settings;             // the JPG fields are set by options
  std::filesystem::path MakeSample;          // --make-sample FILE
  int SampleWidth = 640;                     // --sample-size WxH
  int SampleHeight = 480;
  bool Help = false;
  bool Version = false;
};

// Parses argv[1..]. Options: -o/--output DIR, --jpg-quality N (1..100),
// --jpg-smooth N (0..100), --progressive, --no-progressive, --make-sample FILE,
// --sample-size WxH (1..16384 each), --help/-h, --version; "--opt=value" works as well as "--opt value"; "--"
// ends the options. Throws EUsageError for an unknown option, a missing or
// non-numeric value, a value out of range, or files without -o.
TCliOptions ParseCliOptions(const std::vector<std::string>& args);

// The text --help prints.
std::string UsageText();

}  // namespace plumvex::cli
