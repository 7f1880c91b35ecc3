#include "core/platform/rgb_order.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#define PLUMVEX_HAVE_SSSE3_PATH 1
#endif

namespace plumvex {
namespace {

void SwapPlain(const std::uint8_t* src, std::uint8_t* dst, std::size_t pixels) {
  for (std::size_t x = 0; x < pixels; ++x, src += 3, dst += 3) {
    const std::uint8_t first = src[0];
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = first;  // read before the store above when turning in place
  }
}

#ifdef PLUMVEX_HAVE_SSSE3_PATH
// Five pixels per shuffle. Each 16-byte store also writes the first byte of
// the sixth pixel unchanged; the next step (or the plain tail) writes that
// pixel properly, so the loop stops while a whole 16 bytes remain to read.
[[gnu::target("ssse3")]] void SwapSsse3(const std::uint8_t* src, std::uint8_t* dst,
                                       std::size_t pixels) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  std::size_t x = 0;
  for (; x + 6 <= pixels; x += 5) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi8(v, order));
  }
  SwapPlain(src + 3 * x, dst + 3 * x, pixels - x);
}

bool HaveSsse3() {
  static const bool available = __builtin_cpu_supports("ssse3");
  return available;
}
#endif

}  // namespace

const std::uint8_t* CopySwappingRedBlue(const std::uint8_t* src, std::uint8_t* dst,
                                        std::size_t pixels) {
#ifdef PLUMVEX_HAVE_SSSE3_PATH
  if (HaveSsse3())
    SwapSsse3(src, dst, pixels);
  else
#endif
    SwapPlain(src, dst, pixels);
  return src + 3 * pixels;
}

}  // namespace plumvex
