#include "core/batch/batch_worker.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "core/pipelines/gif_pipeline.h"
#include "core/pipelines/jpeg_pipeline.h"
#include "core/pipelines/png_pipeline.h"
#include "core/pipelines/reduce_colours.h"
#include "core/pipelines/tif_pipeline.h"
#include "core/platform/errors.h"
#include "core/platform/file_replace.h"
#include "core/writers/gif_writer.h"

namespace plumvex {
namespace {

// Detaches the caller's bitmap from an I/O component on every exit.
class TAttachment {
 public:
  TAttachment(TImageEnIO& io, TBitmap& bitmap) : io_(io) { io_.AttachBitmap(&bitmap); }
  ~TAttachment() { io_.DetachBitmap(); }
  TAttachment(const TAttachment&) = delete;
  TAttachment& operator=(const TAttachment&) = delete;

 private:
  TImageEnIO& io_;
};

void RefuseUnsafeDestination(const std::string& destination, const TSourceGuard& guard) {
  std::error_code ec;
  if (std::filesystem::is_directory(destination, ec))
    throw EFileError("Cannot write " + destination + ": it is a folder");
  if (guard.IsSource(destination))
    throw EFileError("Cannot write " + destination +
                     ": it is a source file of this batch and is left as it is");
}

}  // namespace

int BatchStageCount(TBatchFileType type) { return type == TBatchFileType::JPG ? 2 : 3; }

TBatchWorker::TBatchWorker(TLocalClock clock) : clock_(std::move(clock)) {}

void TBatchWorker::SetIdle(std::function<void()> idle) {
  TPercentProgress report;
  if (idle) report = [idle = std::move(idle)](int) { idle(); };
  loader_.OnProgress = report;
  pngWriter_.OnProgress = report;
}

TPixelGraphic& TBatchWorker::Work() {
  if (!work_.PixelGraphic()) work_.SetPixelGraphic(std::make_unique<TPixelGraphic>());
  return *work_.PixelGraphic();
}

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
  if (EditPicture) {
    try {
      EditPicture(picture);
    } catch (const std::exception& e) {
      throw EInvalidGraphic(source + ": " + e.what());
    }
  }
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
  const std::function<void()> stage = [&onStage] {
    if (onStage) onStage();
  };
  try {
    RefuseUnsafeDestination(destination, guard);
    const TBitmap& picture = Load(source);
    result.Width = picture.Width();
    result.Height = picture.Height();
    switch (type) {
      case TBatchFileType::JPG: WriteJpg(settings, destination, stage); break;
      case TBatchFileType::GIF: WriteGif(settings, destination, stage); break;
      case TBatchFileType::PNG: WritePng(settings, destination, stage); break;
      case TBatchFileType::TIF: WriteTif(settings, destination, stage); break;
    }
    result.Bytes = std::filesystem::file_size(destination);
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

void TBatchWorker::WriteJpg(const TCompressionSettings& s, const std::string& dest,
                            const std::function<void()>& stage) {
  stage();
  ApplyJpegSettings(s, loader_.Params);
  if (!loader_.SaveToFile(dest)) throw EFileError("Cannot write " + dest);
  stage();
}

void TBatchWorker::WriteGif(const TCompressionSettings& s, const std::string& dest,
                            const std::function<void()>& stage) {
  auto source = std::make_unique<TPixelGraphic>();
  source->LoadFromBitmap(loader_.Bitmap());
  stage();
  TPixelGraphic& work = Work();
  ReduceColours(*source, work, s.GIF_colors, s.GIF_differing);
  source.reset();
  stage();

  TBitmap bitmap;
  work.SaveToBitmap(bitmap);
  const TColor transparentColor = BottomLeftColor(bitmap);
  std::vector<std::uint8_t> bytes;
  if (!EncodeGif(bytes, bitmap, s.Interlaced_GIF, s.Transparent_GIF, transparentColor))
    throw EInvalidGraphic("The reduced picture of " + dest + " holds more than 256 colours");
  // The writer's credit comment is cut off before the file is written, so the
  // destination holds the stripped file from the start.
  CutGifComment(bytes);
  WriteFileReplacing(dest, bytes);
  stage();
}

void TBatchWorker::WritePng(const TCompressionSettings& s, const std::string& dest,
                            const std::function<void()>& stage) {
  TPixelGraphic& work = Work();
  if (s.Losless_PNG) {
    stage();
    work.LoadFromBitmap(loader_.Bitmap());
    stage();
  } else {
    auto source = std::make_unique<TPixelGraphic>();
    source->LoadFromBitmap(loader_.Bitmap());
    stage();
    ReduceColours(*source, work, s.PNG_colors, s.PNG_differing);
    source.reset();
    stage();
  }
  TBitmap bitmap;
  work.SaveToBitmap(bitmap);
  {
    TAttachment attachment(pngWriter_, bitmap);
    ApplyPngSettings(pngWriter_.Params);
    if (!pngWriter_.SaveToFile(dest)) throw EFileError("Cannot write " + dest);
  }
  stage();
}

void TBatchWorker::WriteTif(const TCompressionSettings& s, const std::string& dest,
                            const std::function<void()>& stage) {
  auto source = std::make_unique<TPixelGraphic>();
  source->LoadFromBitmap(loader_.Bitmap());
  TTiffGraphic tiff;
  tiff.SetClock(clock_);
  stage();

  const TDrawRect drawRect{0, 0, source->Width(), source->Height()};
  TPixelGraphic* work = nullptr;
  if (s.TIF_bw) {
    work = &Work();
    ReduceColours(*source, *work, 0, false);  // fax-style output is never dithered
    source.reset();
    tiff.NewImage(work->Width(), work->Height(), ifBlackWhite, nullptr, s.TIF_xdpi, s.TIF_ydpi);
  } else {
    work_.SetPixelGraphic(std::move(source));
    work = work_.PixelGraphic();
    tiff.NewImage(work->Width(), work->Height(), ifTrueColor, nullptr, s.TIF_xdpi, s.TIF_ydpi);
  }
  work->Draw(tiff.Canvas(), drawRect);
  stage();

  tiff.SetCompression(TiffCompressionOf(s.TIF_compression));
  WriteFileReplacing(dest, tiff.WriteTiffStream());
  stage();
}

}  // namespace plumvex
