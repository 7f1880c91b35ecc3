#pragma once
// Edits given as words (the command line's --mirror, --rotate-left,
// --rotate-right, --resize, --resize-quality) and applying a list of them, in
// the order given, to a picture.
#include <stdexcept>
#include <string>
#include <vector>

#include "core/edit/resample.h"
#include "core/platform/bitmap.h"

namespace plumvex {

// A value that does not name an edit; the message says what is accepted.
class EEditValueError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// What one edit does.
enum class TEditKind { ekMirrorHorizontal, ekMirrorVertical, ekRotate, ekResize };

// One edit of the picture.
struct TEditStep {
  TEditKind Kind = TEditKind::ekMirrorHorizontal;
  int Angle = 0;   // ekRotate: degrees, positive counter-clockwise ("left")
  int Width = 0;   // ekResize: target size; 0 follows the other side's ratio
  int Height = 0;
  friend bool operator==(const TEditStep&, const TEditStep&) = default;
};

// "horizontal" or "vertical".
TEditStep ParseMirror(const std::string& value);
// "90", "180" or "270"; `left` turns counter-clockwise, otherwise clockwise.
TEditStep ParseRotate(const std::string& value, bool left);
// "WxH", "Wx" or "xH" with positive whole numbers; a missing side keeps the
// picture's aspect ratio.
TEditStep ParseResize(const std::string& value);
// "normal" or "high".
TResampleQuality ParseResizeQuality(const std::string& value);

// The target size of a resize step on a `width` × `height` picture: a missing
// side follows the ratio (rounded, at least 1 pixel).
void ResizeTarget(const TEditStep& step, int width, int height, int& targetWidth,
                  int& targetHeight);

// The edits of one command line: the steps in the order given and the
// quality of every resize among them.
struct TEditList {
  std::vector<TEditStep> Steps;
  TResampleQuality Quality = TResampleQuality::rqHigh;  // command-line users resize photos
  bool Empty() const { return Steps.empty(); }
};

// Whether `option` ("--mirror", "--rotate-left", "--rotate-right", "--resize",
// "--resize-quality") is one of the edit options.
bool IsEditOption(const std::string& option);
// Adds the edit of `option` with `value` to `edits`; throws EEditValueError.
void AddEditOption(const std::string& option, const std::string& value, TEditList& edits);
// The help lines of the edit options.
std::string EditOptionsHelp();

// The longest side the results of an edited picture may have, and the types
// that set it ("jpg"); a MaxSide of 0 sets no limit.
struct TSideLimit {
  int MaxSide = 0;
  std::string Types;
};

// Applies `steps` in order. Rotation turns 24-bit pictures only, as in the
// window. Throws EInvalidGraphic, before any resampling, when a resize would
// exceed kMaxPixels or give a side longer than `limit` allows.
TBitmap ApplyEdits(const TBitmap& picture, const std::vector<TEditStep>& steps,
                   TResampleQuality quality, const TSideLimit& limit = {});
inline TBitmap ApplyEdits(const TBitmap& picture, const TEditList& edits,
                          const TSideLimit& limit = {}) {
  return ApplyEdits(picture, edits.Steps, edits.Quality, limit);
}

}  // namespace plumvex
