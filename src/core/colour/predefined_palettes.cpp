#include "core/colour/predefined_palettes.h"

#include <cstdlib>

namespace plumvex {
namespace {

constexpr TColor C(int r, int g, int b) {
  return RGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
}
constexpr TColor Grey(int v) { return C(v, v, v); }

// The 16 colours of the system palette, in its index order.
constexpr std::array<TColor, 16> kSys16 = {
    C(0, 0, 0),       C(128, 0, 0),   C(0, 128, 0),   C(128, 128, 0),
    C(0, 0, 128),     C(128, 0, 128), C(0, 128, 128), C(192, 192, 192),
    C(128, 128, 128), C(255, 0, 0),   C(0, 255, 0),   C(255, 255, 0),
    C(0, 0, 255),     C(255, 0, 255), C(0, 255, 255), C(255, 255, 255)};

constexpr std::array<TColor, 2> kBlackWhite = {C(0, 0, 0), C(255, 255, 255)};
constexpr std::array<TColor, 4> kSysGray4 = {Grey(0), Grey(128), Grey(192), Grey(255)};

template <std::size_t N>
constexpr std::array<TColor, N> GreyRamp() {
  std::array<TColor, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = Grey(int(i * 255 / (N - 1)));
  return out;
}

// Greys nearest to (255 i - 4/47) / 235. Scaled by 47 the value is
// (11985 i - 4) / 11045; its fraction is never exactly one half (odd
// denominator against an even doubled numerator), so plain rounding is the
// same as rounding halves to even.
constexpr std::array<TColor, 236> MakeGray236() {
  std::array<TColor, 236> out{};
  out[0] = Grey(0);  // -4/11045 rounds to 0
  for (int i = 1; i < 236; ++i) {
    const long num = 11985L * i - 4;
    out[std::size_t(i)] = Grey(int((2 * num + 11045) / (2 * 11045)));
  }
  return out;
}

// Colour cube with `Levels` steps per channel, entry (r x Levels + g) x Levels
// + b; L(n) = (255n + 3) div 4 for 5 levels, (255n + 4) div 5 for 6 levels.
template <int Levels>
constexpr std::array<TColor, Levels * Levels * Levels> MakeCube() {
  std::array<TColor, Levels * Levels * Levels> out{};
  auto level = [](int n) { return (255 * n + (Levels - 1) - 1) / (Levels - 1); };
  std::size_t i = 0;
  for (int r = 0; r < Levels; ++r)
    for (int g = 0; g < Levels; ++g)
      for (int b = 0; b < Levels; ++b) out[i++] = C(level(r), level(g), level(b));
  return out;
}

constexpr bool InSys16(TColor c) {
  for (TColor s : kSys16)
    if (s == c) return true;
  return false;
}

// The 252-colour table. Only entries 0..15 (the system colours), 16, 125 and
// 251 are fixed by the format; the rest is our own fill:
//  - 16..124: the 5-level cube {0, 64, 128, 192, 255}, red slowest, blue
//    fastest, leaving out the system colours (109 entries);
//  - 125..188: the 4-level cube {32, 96, 160, 224} (64 entries);
//  - 189..251: red {32, 96, 160, 224} x green {32, 160, 224, 96} x
//    blue {0, 64, 128, 192}, red slowest, without its first colour (63 entries).
constexpr std::array<TColor, 252> MakeSpecial252() {
  std::array<TColor, 252> out{};
  std::size_t i = 0;
  for (TColor s : kSys16) out[i++] = s;
  constexpr int even[5] = {0, 64, 128, 192, 255};
  for (int r : even)
    for (int g : even)
      for (int b : even)
        if (!InSys16(C(r, g, b))) out[i++] = C(r, g, b);
  constexpr int odd[4] = {32, 96, 160, 224};
  for (int r : odd)
    for (int g : odd)
      for (int b : odd) out[i++] = C(r, g, b);
  constexpr int greens[4] = {32, 160, 224, 96};
  constexpr int blues[4] = {0, 64, 128, 192};
  bool first = true;
  for (int r : odd)
    for (int g : greens)
      for (int b : blues) {
        if (first) {
          first = false;
          continue;
        }
        out[i++] = C(r, g, b);
      }
  return out;
}

constexpr auto kGray4 = GreyRamp<4>();
constexpr auto kGray16 = GreyRamp<16>();
constexpr auto kGray236 = MakeGray236();
constexpr auto kGray256 = GreyRamp<256>();
constexpr auto kSpecial125 = MakeCube<5>();
constexpr auto kSpecial216 = MakeCube<6>();
constexpr auto kSpecial252 = MakeSpecial252();

static_assert(kGray4[1] == Grey(85) && kGray4[2] == Grey(170));
static_assert(kSpecial125[1] == C(0, 0, 64) && kSpecial125[124] == C(255, 255, 255));
static_assert(kSpecial216[1] == C(0, 0, 51) && kSpecial216[215] == C(255, 255, 255));
static_assert(kSpecial125[2] == C(0, 0, 128) && kSpecial125[3] == C(0, 0, 192));
static_assert(kSpecial252[16] == C(0, 0, 64));
static_assert(kSpecial252[125] == C(32, 32, 32));
static_assert(kSpecial252[251] == C(224, 96, 192));

// Candidate triples of the pSys16 lookup, by (R shr 6, G shr 6, B shr 6).
constexpr std::uint8_t kSys16Candidates[4][4][4][3] = {
    {{{0, 0, 0}, {4, 4, 4}, {4, 4, 4}, {12, 12, 12}},
     {{2, 2, 2}, {6, 6, 6}, {6, 6, 6}, {6, 12, 12}},
     {{2, 2, 2}, {6, 6, 6}, {6, 6, 6}, {6, 14, 14}},
     {{10, 10, 10}, {6, 10, 10}, {6, 14, 14}, {14, 14, 14}}},
    {{{1, 1, 1}, {5, 5, 5}, {5, 5, 5}, {5, 12, 12}},
     {{3, 3, 3}, {8, 8, 8}, {8, 8, 8}, {8, 12, 12}},
     {{3, 3, 3}, {8, 8, 8}, {8, 8, 8}, {7, 8, 14}},
     {{3, 10, 10}, {8, 10, 10}, {7, 8, 14}, {7, 14, 14}}},
    {{{1, 1, 1}, {5, 5, 5}, {5, 5, 5}, {5, 13, 13}},
     {{3, 3, 3}, {8, 8, 8}, {8, 8, 8}, {7, 8, 13}},
     {{3, 3, 3}, {8, 8, 8}, {7, 8, 8}, {7, 7, 7}},
     {{3, 11, 11}, {7, 8, 11}, {7, 7, 7}, {7, 7, 7}}},
    {{{9, 9, 9}, {5, 9, 9}, {5, 13, 13}, {13, 13, 13}},
     {{3, 9, 9}, {8, 9, 9}, {7, 8, 13}, {7, 13, 13}},
     {{3, 11, 11}, {7, 8, 11}, {7, 7, 7}, {7, 7, 7}},
     {{11, 11, 11}, {7, 11, 11}, {7, 7, 7}, {7, 15, 15}}},
};

template <std::size_t N>
bool Equal(std::span<const TColor> entries, const std::array<TColor, N>& table) {
  if (entries.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (entries[i] != table[i]) return false;
  return true;
}

}  // namespace

std::span<const TColor> PredefinedPalette(TPaletteIdent kind) {
  switch (kind) {
    case pBlackWhite: return kBlackWhite;
    case pSysGray4: return kSysGray4;
    case pSys16: return kSys16;
    case pGray4: return kGray4;
    case pGray16: return kGray16;
    case pGray236: return kGray236;
    case pGray256: return kGray256;
    case pSpecial125: return kSpecial125;
    case pSpecial216: return kSpecial216;
    case pSpecial252: return kSpecial252;
    default: return {};
  }
}

TPaletteIdent MatchPredefinedPalette(std::span<const TColor> entries) {
  if (Equal(entries, kBlackWhite)) return pBlackWhite;
  if (Equal(entries, kGray4)) return pGray4;
  if (Equal(entries, kSysGray4)) return pSysGray4;
  if (Equal(entries, kGray16)) return pGray16;
  if (Equal(entries, kGray236)) return pGray236;
  if (Equal(entries, kGray256)) return pGray256;
  if (Equal(entries, kSys16)) return pSys16;
  if (Equal(entries, kSpecial216)) return pSpecial216;
  if (Equal(entries, kSpecial125)) return pSpecial125;
  if (Equal(entries, kSpecial252)) return pSpecial252;
  return pUnknown;
}

std::array<std::uint8_t, 3> Sys16Candidates(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const std::uint8_t* c = kSys16Candidates[r >> 6][g >> 6][b >> 6];
  return {c[0], c[1], c[2]};
}

int Gray236IndexForBrightness(int brightness) {
  // Compare |3 grey - brightness| so that brightness / 3 stays exact.
  int best = 0;
  int bestDistance = std::abs(3 * int(GetRValue(kGray236[0])) - brightness);
  for (int i = 1; i < 236; ++i) {
    const int d = std::abs(3 * int(GetRValue(kGray236[std::size_t(i)])) - brightness);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace plumvex
