#include "core/pipelines/gif_pipeline.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/pipelines/read_back.h"
#include "core/pipelines/reduce_colours.h"
#include "core/pipelines/reduce_progress.h"
#include "core/platform/errors.h"
#include "core/platform/file_replace.h"
#include "core/writers/gif_writer.h"

namespace plumvex {
namespace {

constexpr int kStages = 4;
constexpr int kMappingStage = 1;
constexpr int kHandOverStage = 2;
constexpr int kWritingStage = 3;
constexpr int kReadingStage = 4;
constexpr std::uint8_t kGifTrailer = 0x3B;

// The pixel-graphic progress event mapped onto one stage of the bar.
TPGProgressEvent StageHandler(const TStageProgress& progress, int stage) {
  if (!progress) return {};
  return [progress, stage](TPixelGraphic&, int step, int max, bool&) {
    progress(stage, kStages, ReducePercent(step, max));
  };
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw EFileError("Cannot find " + path.string() + ": " + ec.message());
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFileError("Cannot open " + path.string());
  std::vector<std::uint8_t> buffer(size);
  in.read(reinterpret_cast<char*>(buffer.data()), std::streamsize(size));
  if (std::uintmax_t(in.gcount()) != size) throw EFileError("Cannot read " + path.string());
  return buffer;
}

// Runs one guarded step of the pipeline. Any error leaves the result not
// created, with no picture and the reason; nothing escapes to the caller.
template <class Step>
bool GuardedStep(TGifPipelineResult& result, const char* what, Step&& step) {
  std::string reason;
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "unknown error";
  }
  result.Created = false;
  result.ReadBack = TBitmap();
  result.Width = result.Height = 0;
  result.Error = std::string(what) + ": " + reason;
  return false;
}

}  // namespace

TColor BottomLeftColor(const TBitmap& bitmap) {
  if (bitmap.Empty()) throw EInvalidGraphic("An empty picture has no bottom-left pixel");
  return bitmap.PixelColor(0, bitmap.Height() - 1);
}

std::size_t GifCommentStart(std::span<const std::uint8_t> buffer) {
  const std::size_t size = buffer.size();
  std::size_t start = size;
  if (size == 0) return start;
  std::size_t i = size;
  do {
    --i;
    if (buffer[i] == 0xFE && i != 0) {
      --i;  // this byte is compared with 0x21 only
      if (buffer[i] == 0x21) {
        start = i;
        break;
      }
    }
  } while (i > 0);
  return start;
}

void CutGifComment(std::vector<std::uint8_t>& bytes) {
  bytes.resize(GifCommentStart(bytes));
  bytes.push_back(kGifTrailer);
}

void StripGifComment(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  CutGifComment(bytes);
  WriteFileReplacing(path, bytes);
}

TGifPipelineResult RunGifPipeline(const TBitmap& picture, const TCompressionSettings& settings,
                                  TPixelGraphic& work, const std::filesystem::path& gifFile,
                                  const TStageProgress& progress) {
  TGifPipelineResult result;

  // Reduction (stage 1). The source copy lives only for this step.
  const bool reduced = GuardedStep(result, "Colour reduction failed", [&] {
    TPixelGraphic source;
    source.LoadFromBitmap(picture);
    ReduceColours(source, work, settings.GIF_colors, settings.GIF_differing,
                 StageHandler(progress, kMappingStage));
  });
  if (!reduced) return result;

  // Hand-over (stage 2), transparent colour and writing (stage 3).
  const bool written = GuardedStep(result, "Writing the GIF file failed", [&] {
    TBitmap bitmap;
    {
      TProgressAttachment attachment(work);
      attachment.Attach(StageHandler(progress, kHandOverStage));
      work.SaveToBitmap(bitmap);
    }
    const TColor transparentColor = BottomLeftColor(bitmap);
    result.TransparentColor = transparentColor;
    TPercentProgress gifProgress;
    if (progress)
      gifProgress = [progress](int percent) { progress(kWritingStage, kStages, percent); };
    // A false result means nothing was written; going on would strip and show
    // whatever an earlier run left in the file as if it were this result.
    if (!SaveGifFile(gifFile, bitmap, settings.Interlaced_GIF, settings.Transparent_GIF,
                     transparentColor, gifProgress))
      throw EInvalidGraphic("The reduced picture holds more than 256 colours");
  });
  if (!written) return result;

  const bool stripped = GuardedStep(result, "Removing the GIF comment failed", [&] {
    StripGifComment(gifFile);
  });
  if (!stripped) return result;

  // Reading back (stage 4): the result shows what the file holds.
  GuardedStep(result, "Reading the GIF file back failed", [&] {
    CompleteFromFile(result, gifFile, progress, kReadingStage, kStages);
  });
  return result;
}

}  // namespace plumvex
