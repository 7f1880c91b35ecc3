#pragma once
// A small photo-like picture for tests that need what a photo has and flat
// test patterns lack: smooth shading, edges, fine texture and noise, so that
// lossy codecs and colour reduction lose detail gradually with their setting.
#include "core/platform/bitmap.h"

namespace plumvex::test {

// A 24-bit picture of `width` x `height`; the same pixels on every call.
TBitmap MakePhotoLike(int width, int height);

}  // namespace plumvex::test
