#pragma once
// Colour given as code points (ITU-T H.273: colour primaries and transfer
// characteristics), as AVIF and HEIF files state it in an 'nclx' colour box
// instead of an ICC profile. Browsers show such a picture through those
// primaries and that transfer curve; the program does the same by describing
// them as an ICC profile, built with Little CMS, which the colour plan then
// treats like an embedded one (kept with the pixels, or converted to sRGB).
//
// sRGB itself (primaries BT.709, the sRGB or BT.709 transfer, or either left
// unspecified) needs no profile. The BT.709, BT.601 and BT.2020 transfers are
// shown through the sRGB curve, as browsers show them. Transfers that describe HDR signals (PQ, HLG) and code
// points the program does not know give no profile either: the samples are
// then taken as sRGB, as before.
#include <cstdint>
#include <vector>

namespace plumvex {

// The ICC profile of colours with H.273 `primaries` and `transfer`; empty
// when they are sRGB or cannot be described.
std::vector<std::uint8_t> ProfileOfCicp(int primaries, int transfer);

}  // namespace plumvex
