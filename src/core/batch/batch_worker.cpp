#include "core/batch/batch_worker.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <utility>

#include "core/batch/fit_box.h"
#include "core/pipelines/failed_run.h"
#include "core/pipelines/output_formats.h"
#include "core/platform/errors.h"
#include "core/platform/file_extension.h"
#include "core/platform/file_replace.h"
#include "core/platform/pixel_memory.h"

namespace plumvex {
namespace {

void RefuseUnsafeDestination(const std::string& source, const std::string& destination,
                             const TSourceGuard& guard) {
  std::error_code ec;
  if (std::filesystem::is_directory(destination, ec))
    throw EFileError("Cannot write " + destination + ": it is a folder");
  if (std::filesystem::equivalent(source, destination, ec))
    throw EFileError("Cannot write " + destination +
                     ": it is the source file itself and is left as it is; choose another "
                     "folder or a suffix");
  if (guard.IsSource(destination))
    throw EFileError("Cannot write " + destination +
                     ": it is a source file of this batch and is left as it is");
}

// The size of `source`, 0 when it cannot be looked up (reading it reports why).
std::uint64_t SourceSize(const std::string& source) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(source, ec);
  return ec ? 0 : std::uint64_t(size);
}

// Gives `destination` the modification time of `source`. The destination is
// the regular file just renamed into place; a link there is not followed.
void CopyModificationTime(const std::string& source, const std::filesystem::path& destination) {
  struct stat info {};
  if (::stat(source.c_str(), &info) != 0)
    throw EFileError("Cannot read the date of " + source + ": " + std::strerror(errno));
  const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
  if (::utimensat(AT_FDCWD, destination.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    throw EFileError("Cannot set the date of " + destination.string() + ": " + std::strerror(errno));
}

}  // namespace

TBatchWorker::TBatchWorker(TLocalClock clock) : clock_(std::move(clock)) {}

void TBatchWorker::SetIdle(std::function<void()> idle) {
  TPercentProgress report;
  if (idle) report = [idle](int) { idle(); };
  loader_.OnProgress = report;
  idle_ = std::move(idle);
}

TBitmap& TBatchWorker::Load(const std::string& source) {
  // A fresh record per file: densities and markers read from one picture must
  // never end up in the result of another.
  loader_.Params = TIOParamsVals{};
  loader_.Background = kWhite;
  uneditedJpeg_.clear();
  TBitmap& picture = loader_.LoadFromFile(source);
  // The colour reduction and the writers work on true colour: a palette
  // picture (GIF, 4- or 8-bit BMP, 1-bit) must reach median cut as 24-bit, or
  // its palette would be built by the octree instead.
  if (picture.BitsPerPixel() != 24) picture = ToTrueColor(picture);
  if (EditPicture) {
    try {
      EditPicture(picture);
    } catch (const std::exception& e) {
      throw EInvalidGraphic(source + ": " + e.what());
    }
  }
  // After the other edits, so that a rotation or a change of size is fitted
  // as the user sees it.
  const bool fitted = FitPictureInside(picture, Options.Fit);
  const auto& jpeg = FormatOf(TOutputFormat::JPG).Extensions;
  const bool isJpeg = std::find(jpeg.begin(), jpeg.end(), LowerExtension(source)) != jpeg.end();
  uneditedJpeg_ = isJpeg && !EditPicture && !fitted ? std::filesystem::path(source) : std::filesystem::path();
  return picture;
}

namespace {

// Marks `result` failed with the reason of the exception in flight.
void FailWithCurrentError(TBatchFileResult& result) {
  const TPipelineResult failed = FailedRunResult();
  result.Ok = false;
  result.Skipped = false;
  result.Bytes = 0;
  result.Error = failed.Error;
  if (failed.StorageFault) result.StorageFault = true;
}

}  // namespace

TBatchFileResult TBatchWorker::CompressFile(const std::string& source,
                                            const std::string& destination, TOutputFormat type,
                                            const TCompressionSettings& settings,
                                            const TSourceGuard& guard,
                                            const std::function<void()>& onStage) {
  TBatchFileResult result;
  result.Source = source;
  result.Destination = destination;
  result.SourceBytes = SourceSize(source);
  try {
    RefuseUnsafeDestination(source, destination, guard);
    const TBitmap& picture = Load(source);
    if (Abandoned && Abandoned()) throw EFileError("Abandoned after reading " + source);
    Write(picture, type, settings, onStage, result);
  } catch (...) {
    FailWithCurrentError(result);
  }
  if (!result.Ok && Abandoned && Abandoned()) {
    result.Abandoned = true;
    result.Error = "abandoned";
  }
  // The loaded picture is not needed until the next file; free it now.
  loader_.Bitmap() = TBitmap();
  return result;
}

std::vector<TBatchFileResult> TBatchWorker::CompressSource(const std::string& source,
                                                           const std::vector<TBatchOutput>& outputs,
                                                           const TCompressionSettings& settings,
                                                           const TSourceGuard& guard) {
  std::vector<TBatchFileResult> results(outputs.size());
  std::string loadError;
  const TBitmap* picture = nullptr;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    TBatchFileResult& result = results[i];
    result.Source = source;
    result.Destination = outputs[i].Destination;
    result.SourceBytes = SourceSize(source);
    try {
      RefuseUnsafeDestination(source, result.Destination, guard);
      if (!picture && loadError.empty()) {
        try {
          picture = &Load(source);
        } catch (...) {
          loadError = FailedRunResult().Error;
        }
      }
      if (!picture) throw EInvalidGraphic(loadError);
      Write(*picture, outputs[i].Type, settings, {}, result);
    } catch (...) {
      FailWithCurrentError(result);
    }
  }
  loader_.Bitmap() = TBitmap();
  return results;
}

void TBatchWorker::Write(const TBitmap& picture, TOutputFormat type,
                         const TCompressionSettings& settings,
                         const std::function<void()>& onStage, TBatchFileResult& result) {
  result.Width = picture.Width();
  result.Height = picture.Height();
  const TFormatDescriptor& format = FormatOf(type);
  if (format.MaxSide > 0 && std::max(picture.Width(), picture.Height()) > format.MaxSide)
    throw EInvalidGraphic(result.Source + ": " + std::to_string(picture.Width()) + "x" +
                          std::to_string(picture.Height()) + " pixels cannot be written as " +
                          std::string(format.Name) + " (at most " +
                          std::to_string(format.MaxSide) + " pixels a side)");
  // Never bigger, and a file that may be given up: the result goes beside
  // the destination first, so that one that is not kept leaves nothing
  // behind and an older destination intact.
  const std::filesystem::path destination = result.Destination;
  const bool mayDrop = Options.SkipIfLarger || Abandoned;
  const std::filesystem::path written_to = mayDrop ? ScratchPathBeside(destination) : destination;
  TPipelineTarget target(written_to);
  target.ReadBack = MeasureQuality;
  target.MeasureQuality = MeasureQuality;
  target.KeepWorkImage = false;
  loader_.Params.EncoderThreads = EncoderThreads;
  target.WriterParams = &loader_.Params;
  target.Clock = clock_;
  target.UneditedJpeg = uneditedJpeg_;
  TPipelineProgress progress = TPipelineProgress::Steps(onStage, idle_);
  if (Abandoned) progress.StopWhen(Abandoned);
  TPipelineResult written = engines_.Run(type, picture, settings, target, progress);
  if (written.Created && Abandoned && Abandoned()) {
    std::error_code ec;
    std::filesystem::remove(written_to, ec);
    throw EFileError("Abandoned while writing " + destination.string());
  }
  if (!written.Created) {
    std::error_code ec;
    if (written_to != destination) std::filesystem::remove(written_to, ec);
    if (written.StorageFault) throw EStorageFault(written.Error);
    throw EFileError(written.Error);
  }
  if (Options.SkipIfLarger && written.FileSize >= result.SourceBytes) {
    std::error_code ec;
    std::filesystem::remove(written_to, ec);
    result.Skipped = true;
  } else if (mayDrop) {
    MoveFileReplacing(written_to, destination);
  }
  if (Options.KeepDates && !result.Skipped) CopyModificationTime(result.Source, destination);
  result.Bytes = written.FileSize;
  result.Target = written.Target;
  result.Quality = written.Quality;
  result.JpegRecompressed = written.JpegRecompressed;
  result.Ok = true;
  if (MeasureQuality) {
    // The picture read back for the figures is a block as large as the
    // source's; kept idle for reuse, it would stay resident beside the next
    // output's buffers, which seldom fit it.
    written.ReadBack = TBitmap();
    ReleaseIdleMemory();
  }
}

}  // namespace plumvex
