// plumvex-cli: compresses picture files to JPEG without a window, with the same
// reader, writer and settings as the program's JPG results.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/output_name.h"
#include "cli/sample_picture.h"
#include "core/pipelines/jpeg_pipeline.h"
#include "core/platform/image_io.h"
#include "core/platform/size_text.h"
#include "core/platform/temp_files.h"

namespace plumvex::cli {
namespace {

constexpr int kExitFailedFiles = 1;
constexpr int kExitUsage = 2;

// One file as the batch engine's JPG branch does it: the same component reads
// the source and writes the result, so a JPEG source's densities and COM/APPn
// markers carry over. A fresh component per file keeps one file's markers off
// the next.
void CompressToJpeg(const std::filesystem::path& source, const std::filesystem::path& dest,
                    const TCompressionSettings& settings) {
  TImageEnIO io;
  io.Background = kWhite;
  TBitmap& picture = io.LoadFromFile(source);
  if (picture.BitsPerPixel() == 1) picture = ToTrueColor(picture);
  ApplyJpegSettings(settings, io.Params);
  if (!io.SaveToFile(dest)) throw std::runtime_error(dest.string() + ": nothing was written");
}

int Run(const std::vector<std::string>& args) {
  TCliOptions options;
  try {
    options = ParseCliOptions(args);
  } catch (const EUsageError& e) {
    std::cerr << "plumvex-cli: " << e.what() << "\n";
    return kExitUsage;
  }
  if (options.Help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.Version) {
    std::cout << "plumvex-cli " << PLUMVEX_VERSION << "\n";
    return 0;
  }

  int failed = 0;
  if (!options.MakeSample.empty()) {
    try {
      WriteSamplePicture(options.MakeSample, options.SampleWidth, options.SampleHeight);
    } catch (const std::exception& e) {
      std::cerr << "plumvex-cli: " << e.what() << "\n";
      ++failed;
    }
  }
  if (!options.Files.empty() && !EnsureFolder(options.OutputDir)) {
    std::cerr << "plumvex-cli: cannot create the output folder " << options.OutputDir.string()
              << "\n";
    return kExitFailedFiles;
  }
  for (const auto& source : options.Files) {
    const auto dest = ResultPath(options.OutputDir, source, ".jpg");
    try {
      CompressToJpeg(source, dest, options.Settings);
      std::cout << source.string() << " -> " << dest.string() << " (" << FileSizeText(dest)
                << ")\n";
    } catch (const std::exception& e) {
      // Reader and writer messages already name the file and the reason.
      std::cerr << "plumvex-cli: " << e.what() << "\n";
      ++failed;
    }
  }
  return failed ? kExitFailedFiles : 0;
}

}  // namespace
}  // namespace plumvex::cli

int main(int argc, char** argv) {
  try {
    return plumvex::cli::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "plumvex-cli: " << e.what() << "\n";
    return 1;
  }
}
