#pragma once
// The palette kinds and the fixed palettes that SetPaletteIdent loads and that
// palette-kind detection recognises. Immutable tables only; no state.
#include <array>
#include <cstdint>
#include <span>

#include "core/platform/color.h"

namespace plumvex {

// Palette kind of a picture: decides how a colour is mapped to an index and the
// automatic dithering error limit. The last two only name display settings of
// the holder; no picture ever has them.
enum TPaletteIdent : std::uint8_t {
  pNone,
  pTrueColor,
  pUnknown,
  pBlackWhite,
  pSysGray4,
  pSys16,
  pGray4,
  pGray16,
  pGray236,
  pGray256,
  pSpecial125,
  pSpecial216,
  pSpecial252,
  pOptimized252Sys16,
  pSource,
};

// The entries of a predefined kind in index order; empty for pNone,
// pTrueColor, pUnknown, pOptimized252Sys16 and pSource.
std::span<const TColor> PredefinedPalette(TPaletteIdent kind);

// The kind whose predefined entries equal `entries` exactly, tried in the
// detection order (black/white, grey ramps, system 16, cubes, 252 table);
// pUnknown when none matches.
TPaletteIdent MatchPredefinedPalette(std::span<const TColor> entries);

// pSys16 lookup: the three candidate indexes of the cell
// (R shr 6, G shr 6, B shr 6), first to third.
std::array<std::uint8_t, 3> Sys16Candidates(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// pGray236 lookup: the index of the grey nearest to brightness / 3 (brightness
// 0..765), the lower index on a tie.
int Gray236IndexForBrightness(int brightness);

}  // namespace plumvex
