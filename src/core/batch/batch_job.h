#pragma once
// TBatchJob: what one batch run converts — the listed files, the destination
// folder, its output types and a copy of the compression settings.
#include <string>
#include <vector>

#include "core/pipelines/output_formats.h"
#include "core/settings/batch_options.h"
#include "core/settings/compression_settings.h"

namespace plumvex {

// One row of the file list: the folder (normally ending with a path separator)
// and the file name with its extension, as the batch dialog lists them.
struct TBatchFile {
  std::string Folder;
  std::string Name;
};

// The input of one batch run. The auto-create flags of Settings are not used.
struct TBatchJob {
  std::vector<TBatchFile> Files;
  std::string DestFolder;
  TOutputFormat FileType = TOutputFormat::JPG;
  TCompressionSettings Settings;
  // Several types in one run: each row is converted into every one of these,
  // in this order. Empty: FileType alone, as a one-type run has always been.
  std::vector<TOutputFormat> FileTypes;
  TBatchOptions Options;

  // The types of the run, in the order each row is converted into them.
  std::vector<TOutputFormat> Types() const {
    return FileTypes.empty() ? std::vector<TOutputFormat>{FileType} : FileTypes;
  }
};

}  // namespace plumvex
