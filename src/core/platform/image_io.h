#pragma once
// TImageEnIO: the I/O component. It reads a picture file into its bitmap (the
// decoder chosen by extension) and writes its bitmap to a file (the writer
// chosen by extension), with one parameter record for both directions: a JPEG
// read and then written with the same component keeps its densities and its
// COM/APPn markers.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/bitmap.h"
#include "core/platform/color.h"
#include "core/platform/io_params.h"
#include "core/writers/stream_writer.h"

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
  void DetachBitmap() { attached_ = nullptr; }
  bool HasAttachedBitmap() const { return attached_ != nullptr; }

  // The attached bitmap, or the component's own one when none is attached.
  TBitmap& Bitmap() { return attached_ ? *attached_ : own_; }
  const TBitmap& Bitmap() const { return attached_ ? *attached_ : own_; }

  // Reads `path` into Bitmap() with ReadImageFile, updating Params as the reader
  // does (JPEG: densities and markers). OnProgress receives the reader's percent.
  // Throws EInvalidGraphic naming the file; Bitmap() is unchanged then.
  TBitmap& LoadFromFile(const std::filesystem::path& path);

  // Writes Bitmap() to `path`, the writer chosen by the lower-cased extension
  // (save_dispatch.h), then a writer registered with RegisterWriter.
  //  - empty name: nothing happens; returns false;
  //  - no writer for the extension: nothing is written, Aborting is set; false;
  //  - otherwise Aborting is cleared; with no bitmap attached and none loaded,
  //    nothing happens (false); a bitmap that is neither 24 nor 1 bit deep is
  //    converted to 24 bits in place; the file is encoded in memory and written
  //    only when complete (replacing an existing file); returns true.
  //  - a write stopped through Aborting writes nothing and returns false.
  // Throws EInvalidGraphic (with Aborting set) when the encoder fails and
  // EFileError when the file cannot be written; messages name the file. In
  // every failure an existing file of that name is left as it was.
  bool SaveToFile(const std::filesystem::path& path);

  // Registers a writer for an extension given without the dot (any case); it is
  // used only when no built-in writer claims the extension.
  void RegisterWriter(std::string extension, TStreamWriter writer);

 private:
  TStreamWriter WriterFor(const std::filesystem::path& path) const;

  TBitmap own_;
  TBitmap* attached_ = nullptr;
  bool loaded_ = false;
  std::vector<std::pair<std::string, TStreamWriter>> registered_;
};

}  // namespace plumvex
