#include "core/edit/undo_slot.h"

#include <utility>

namespace plumvex {

TUndoSlot::TUndoSlot() : picture_(1, 1, 24) {}

void TUndoSlot::Save(const TBitmap& picture) { picture_ = picture; }

TBitmap TUndoSlot::Take() {
  TBitmap taken = std::exchange(picture_, TBitmap(1, 1, 24));
  return taken;
}

void TUndoSlot::Clear() { picture_ = TBitmap(1, 1, 24); }

}  // namespace plumvex
