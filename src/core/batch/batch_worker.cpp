#include "core/batch/batch_worker.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "core/platform/errors.h"

namespace plumvex {
namespace {

void RefuseUnsafeDestination(const std::string& destination, const TSourceGuard& guard) {
  std::error_code ec;
  if (std::filesystem::is_directory(destination, ec))
    throw EFileError("Cannot write " + destination + ": it is a folder");
  if (guard.IsSource(destination))
    throw EFileError("Cannot write " + destination +
                     ": it is a source file of this batch and is left as it is");
}

}  // namespace

TBatchWorker::TBatchWorker(TLocalClock clock) : clock_(std::move(clock)) {}

TBitmap& TBatchWorker::Load(const std::string& source) {
  // A fresh record per file: densities and markers read from one picture must
  // never end up in the result of another.
  loader_.Params = TIOParamsVals{};
  loader_.Background = kWhite;
  TBitmap& picture = loader_.LoadFromFile(source);
  // The colour reduction and the writers work on true colour: a palette
  // picture (GIF, 4- or 8-bit BMP, 1-bit) must reach median cut as 24-bit, or
  // its palette would be built by the octree instead.
  if (picture.BitsPerPixel() != 24) picture = ToTrueColor(picture);
  return picture;
}

TBatchFileResult TBatchWorker::CompressFile(const std::string& source,
                                            const std::string& destination, TBatchFileType type,
                                            const TCompressionSettings& settings,
                                            const TSourceGuard& guard,
                                            const std::function<void()>& onStage) {
  TBatchFileResult result;
  result.Source = source;
  result.Destination = destination;
  try {
    RefuseUnsafeDestination(destination, guard);
    const TBitmap& picture = Load(source);
    result.Width = picture.Width();
    result.Height = picture.Height();
    TPipelineTarget target(destination);
    target.ReadBack = false;
    target.WriterParams = &loader_.Params;
    target.Clock = clock_;
    const TPipelineResult written =
        engines_.Run(type, picture, settings, target, TPipelineProgress::Steps(onStage));
    if (!written.Created) throw EFileError(written.Error);
    result.Bytes = written.FileSize;
    result.Ok = true;
  } catch (const std::exception& e) {
    result.Ok = false;
    result.Bytes = 0;
    result.Error = e.what();
  } catch (...) {
    result.Ok = false;
    result.Bytes = 0;
    result.Error = "unknown error";
  }
  // The loaded picture is not needed until the next file; free it now.
  loader_.Bitmap() = TBitmap();
  return result;
}

}  // namespace plumvex
