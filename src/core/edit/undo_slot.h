#pragma once
// The one-step undo of the loaded picture.
#include "core/platform/bitmap.h"

namespace plumvex {

// TUndoSlot: one full copy of the picture from before the last edit. It counts
// as held only while the copy is larger than 1 pixel both ways; emptying it
// leaves a 1x1 picture, so a picture one pixel high or wide, once saved here,
// cannot be brought back either.
class TUndoSlot {
 public:
  TUndoSlot();
  // Replaces the content with a copy of `picture` (done just before an edit).
  void Save(const TBitmap& picture);
  // Whether undo has a picture to bring back.
  bool Held() const { return picture_.Width() > 1 && picture_.Height() > 1; }
  // Hands out the saved picture and empties the slot.
  TBitmap Take();
  void Clear();

 private:
  TBitmap picture_;
};

}  // namespace plumvex
