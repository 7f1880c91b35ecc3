#pragma once
// TImageEnIO: the I/O component. It reads a picture file into its bitmap (the
// decoder chosen by extension) and holds the parameter record for both
// directions: a JPEG read and then written (SaveImageFile,
// core/pipelines/save_by_extension.h) with the same component keeps its
// densities and its COM/APPn markers.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/bitmap.h"
#include "core/platform/color.h"
#include "core/platform/io_params.h"
#include "core/platform/progress.h"

namespace plumvex {

// The I/O component: parameter record, background colour, progress event and
// abort flag (the last two inherited from TIOProgressContext), and a bitmap that
// is either attached by the caller or owned by the component.
class TImageEnIO : public TIOProgressContext {
 public:
  TIOParamsVals Params;
  // Fill colour the readers use for uncovered and transparent pixels.
  TColor Background = kWhite;

  // Attaches the caller's bitmap (not copied; it must outlive the attachment).
  // Loading then replaces its content and saving writes it.
  void AttachBitmap(TBitmap* bitmap) { attached_ = bitmap; }

  // The attached bitmap, or the component's own one when none is attached.
  TBitmap& Bitmap() { return attached_ ? *attached_ : own_; }
  const TBitmap& Bitmap() const { return attached_ ? *attached_ : own_; }

  // Reads `path` into Bitmap() with ReadImageFile, updating Params as the reader
  // does (JPEG: densities and markers). OnProgress receives the reader's percent.
  // Throws EInvalidGraphic naming the file; Bitmap() is unchanged then.
  TBitmap& LoadFromFile(const std::filesystem::path& path);

  // Whether there is a picture to write: one attached or loaded. Writing
  // by extension lives above the writers (core/pipelines/save_by_extension.h).
  bool HasPicture() const { return attached_ != nullptr || loaded_; }

 private:
  TBitmap own_;
  TBitmap* attached_ = nullptr;
  bool loaded_ = false;
};

}  // namespace plumvex
